// SPDX-License-Identifier: MIT
// HeadlessMachine's screen tests: the comparison and, at a difference, its report.
#include <stdexcept>

#include "ExpectReport.h"
#include "machine/HeadlessMachine.h"

namespace hosts {

// Compares the current screen with the text of an expected one and, when reportDir is not empty,
// reports a difference there. Both steps use the same Display. A difference is returned, but a
// report that cannot be written throws std::runtime_error.
std::optional<ScreenDifference> HeadlessMachine::Expect(std::string_view file, const std::string& reportDir,
                                                        const std::string& name) const {
  const pc::Display d = Display();
  auto diff = CompareScreen(d, file);
  if (diff && !reportDir.empty()) {
    std::string error;
    const std::string title = "the screen differs from the expected one at row " + std::to_string(diff->row) +
                              ", column " + std::to_string(diff->col);
    if (!WriteExpectReport(reportDir, name, title, d, file, error)) throw std::runtime_error(error);
  }
  return diff;
}

}  // namespace hosts

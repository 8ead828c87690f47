// SPDX-License-Identifier: MIT
// What a screen test shows when a screen differs from its expected file:
// NAME.png, the screen as the monitor shows it with every differing cell
// outlined and, beside it on the right, the screen the file expects with the
// same cells outlined; and NAME.diff, the rows that differ
// (pictures/text/ScreenDump.h's RowDiff) under a line naming the file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "pc/Display.h"
#include "pictures/raster/Renderer.h"

namespace hosts {

inline constexpr raster::Rgb kDifferenceOutline{0xFF, 0x00, 0x00};  // no colour of the adapter's
inline constexpr raster::Rgb kReportGap{0x55, 0x55, 0x55};
inline constexpr unsigned kReportGapDots = 16;  // between the screen and the expected one

raster::Image DifferencePicture(const pc::Display& d, std::string_view file);

// Writes NAME.png and NAME.diff into `dir` (made if missing; a link there is
// refused, not followed). A file of either name already there is replaced; a
// link of that name is removed as a link. `title` heads the diff. False with
// `error` set when something cannot be written.
// The directory for the reports of a run comparing with `expect`:
// `setting` (VUPC_EXPECT_REPORT) or, when empty, a folder beside `expect`
// named after it with "-report". Empty with `error` set when it would lie
// in the expected directory, or is a link or something else than a directory.
std::filesystem::path ReportDirectory(const std::string& expect, const std::string& setting, std::string& error);

bool WriteExpectReport(const std::filesystem::path& dir, const std::string& name, const std::string& title,
                       const pc::Display& d, std::string_view file, std::string& error);

}  // namespace hosts

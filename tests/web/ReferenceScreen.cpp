// SPDX-License-Identifier: MIT
// The headless host's PNG of a screen of the demo, for the page's tests to
// hold the canvas against:
//   web_reference_screen PROMPT prompt|esc CHARS_ON CURSOR_ON OUT.png
// runs the demo on a headless PC of the VUPC_ settings (as the page passes
// them to its program) with Enter at every prompt before PROMPT (1-based),
// and writes the screen at PROMPT ("prompt") or, after Esc there, the screen
// it ends on ("esc"), in the blink phase given (1 or 0 for on or off).
#include <VUSCREEN>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "machine/HeadlessMachine.h"
#include "pc/Keys.h"
#include "pc/Machine.h"
#include "pictures/png/Png.h"
#include "vudemo/VuDemo.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: web_reference_screen PROMPT prompt|esc CHARS_ON CURSOR_ON OUT.png\n");
  return 64;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) return Usage();
  const int prompt = std::atoi(argv[1]);
  const std::string what = argv[2];
  if (prompt < 1 || (what != "prompt" && what != "esc")) return Usage();
  const hosts::raster::BlinkPhase phase{.cursorOn = std::string(argv[4]) == "1",
                                        .charsOn = std::string(argv[3]) == "1"};
  std::string error;
  const pc::MachineConfig config = pc::ConfigFromEnvironment(error);
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 78;
  }
  hosts::HeadlessMachine m(config);
  m.host().CatchExit(true);
  for (int i = 1; i < prompt; ++i) m.host().Key(pc::keys::Enter);
  if (what == "esc") m.host().Key(pc::keys::Esc);

  std::optional<hosts::raster::Image> shot;
  m.host().OnKeyRead([&](std::size_t index) {
    if (what == "prompt" && index + 1 == static_cast<std::size_t>(prompt)) {
      shot = m.Pixels({}, phase);
      throw hosts::ProgramExit(0);  // the screen is taken: the rest of the run is not needed
    }
  });
  vuscreen::VuInit();  // read this PC, not the one the library started on
  try {
    vudemo::VuDemoMain();
  } catch (const hosts::ProgramExit&) {
  } catch (const std::exception& e) {
    std::fprintf(stderr, "the demo stopped: %s\n", e.what());
    return 1;
  }
  if (what == "esc") shot = m.Pixels({}, phase);
  if (!shot) {
    std::fprintf(stderr, "the demo ended before prompt %d\n", prompt);
    return 1;
  }
  if (!hosts::WritePng(*shot, argv[5], error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}

// The headless host's PNG of a screen of the demo, for the page's tests to
// hold the canvas against:
//   web_reference_screen ADAPTER ROWS PROMPT prompt|esc CHARS_ON CURSOR_ON OUT.png
// runs the demo on a headless PC of that adapter and rows with Enter at every
// prompt before PROMPT (1-based), and writes the screen at PROMPT ("prompt")
// or, after Esc there, the screen it ends on ("esc"), in the blink phase given
// (1 or 0 for on or off).
#include <VUSCREEN>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "hosts/HeadlessMachine.h"
#include "hosts/Png.h"
#include "pc/Keys.h"
#include "vudemo/VuDemo.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: web_reference_screen ADAPTER ROWS PROMPT prompt|esc CHARS_ON CURSOR_ON OUT.png\n");
  return 64;
}

std::optional<pc::AdapterKind> Adapter(const std::string& name) {
  for (auto kind : {pc::AdapterKind::MDA, pc::AdapterKind::CGA, pc::AdapterKind::EGA, pc::AdapterKind::VGA})
    if (name == pc::Name(kind)) return kind;
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) return Usage();
  const auto adapter = Adapter(argv[1]);
  const int rows = std::atoi(argv[2]);
  const int prompt = std::atoi(argv[3]);
  const std::string what = argv[4];
  if (!adapter || prompt < 1 || (what != "prompt" && what != "esc")) return Usage();
  const hosts::raster::BlinkPhase phase{.cursorOn = std::string(argv[6]) == "1",
                                        .charsOn = std::string(argv[5]) == "1"};

  pc::MachineConfig config;
  config.adapter = *adapter;
  config.rows = static_cast<std::uint8_t>(rows);
  config.mode = *adapter == pc::AdapterKind::MDA ? 7 : 3;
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
  std::string error;
  if (!hosts::WritePng(*shot, argv[7], error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}

// The demo's gallery: a PNG of the screen at each of its 24 key prompts and an
// animated recording of the whole run (APNG), made on a headless VGA, so the
// pictures are the same on every machine.
//
//   vudemo_gallery OUT_DIR
//
// The recording's time is the virtual clock's: each wait of the demo shows the
// screen for as long as the wait, and each prompt for kPromptHold, with the
// cursor and blinking characters in the phase of that moment.
#include <VUSCREEN>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/HeadlessMachine.h"
#include "pc/Keys.h"
#include "pictures/png/Apng.h"
#include "pictures/png/Png.h"
#include "vudemo/VuDemo.h"

namespace {

// clang-format off
const char* const kPromptNames[] = {
    "01-title", "02-rectangles", "03-overview", "04-write-words", "05-write-centred", "06-write-eos",
    "07-write-slowly", "08-write-quickly", "09-same-attr", "10-cursor-moves", "11-cursor-shapes", "12-fill",
    "13-attr-bar", "14-read", "15-box", "16-shadow", "17-explode", "18-border-styles", "19-scroll",
    "20-restored", "21-font", "22-constants", "23-procedures", "24-functions",
};
// clang-format on
constexpr std::size_t kPrompts = sizeof kPromptNames / sizeof kPromptNames[0];
constexpr std::uint64_t kPromptHold = 3'000'000;  // µs a prompt stays in the recording
constexpr std::uint64_t kEndHold = 2'000'000;
constexpr std::uint64_t kShortestFrame = 20'000;  // shorter screens give their time to the next

namespace raster = hosts::raster;

// Frames of the recording on its own clock: the machine's plus the holds.
class Recorder {
 public:
  explicit Recorder(hosts::HeadlessMachine& m) : m_(m) {}

  // The screen as it stands now, for `us` of recording time.
  void Hold(std::uint64_t us) {
    const pc::AdapterKind adapter = m_.pc().adapter();
    while (us > 0) {
      const std::uint64_t step = std::min(us, raster::NextBlinkChange(adapter, now_));
      Show(m_.Pixels({}, raster::BlinkAt(adapter, now_)), step);
      now_ += step;
      us -= step;
    }
  }

  void Finish() {
    if (pendingUs_ > 0) Emit();
  }
  const hosts::ApngWriter& apng() const { return apng_; }

 private:
  void Show(raster::Image frame, std::uint64_t us) {
    if (pendingUs_ >= kShortestFrame) Emit();
    pending_ = std::move(frame);
    pendingUs_ += us;
  }
  void Emit() {
    // Whole milliseconds of the recording clock, so rounding never adds up.
    const std::uint64_t end = shownUs_ + pendingUs_;
    apng_.Add(pending_, static_cast<std::uint32_t>(end / 1000 - shownUs_ / 1000));
    shownUs_ = end;
    pendingUs_ = 0;
  }

  hosts::HeadlessMachine& m_;
  hosts::ApngWriter apng_;
  std::uint64_t now_ = 0;
  raster::Image pending_;
  std::uint64_t pendingUs_ = 0;
  std::uint64_t shownUs_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vudemo_gallery OUT_DIR\n");
    return 64;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);

  hosts::HeadlessMachine m;
  m.host().CatchExit(true);
  for (std::size_t i = 0; i < kPrompts; ++i) m.host().Key(pc::keys::Enter);
  Recorder recorder(m);
  std::string error;
  bool failed = false;
  m.host().OnWait([&](std::uint32_t us) { recorder.Hold(us); });
  m.host().OnKeyRead([&](std::size_t index) {
    if (index < kPrompts) {
      const std::string path = (out / (std::string(kPromptNames[index]) + ".png")).string();
      if (!hosts::WritePng(m.Pixels({}, {}), path, error)) {
        std::fprintf(stderr, "vudemo_gallery: %s\n", error.c_str());
        failed = true;
      }
    }
    recorder.Hold(kPromptHold);
  });
  vuscreen::VuInit();
  try {
    vudemo::VuDemoMain();
  } catch (const hosts::ProgramExit&) {
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vudemo_gallery: the demo stopped: %s\n", e.what());
    return 1;
  }
  recorder.Hold(kEndHold);
  recorder.Finish();
  const std::string recording = (out / "recording.png").string();
  if (!recorder.apng().Write(recording, error)) {
    std::fprintf(stderr, "vudemo_gallery: %s\n", error.c_str());
    return 1;
  }
  if (m.host().KeysRead() != kPrompts) {
    std::fprintf(stderr, "vudemo_gallery: the demo read %zu keys, not %zu\n", m.host().KeysRead(), kPrompts);
    return 1;
  }
  std::printf("%zu pictures and a recording of %zu frames (%.1f s of the demo's waits) in %s\n", kPrompts,
              recorder.apng().Frames(), static_cast<double>(m.host().Elapsed()) / 1e6, out.string().c_str());
  return failed ? 1 : 0;
}

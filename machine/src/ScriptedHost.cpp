// SPDX-License-Identifier: MIT
#include "ScriptedHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "ExpectReport.h"
#include "GifRecording.h"
#include "ScreenDirectory.h"
#include "adapter/ExitStatus.h"
#include "hosts/headless/HeadlessHost.h"
#include "hosts/headless/KeyScript.h"
#include "pc/PC.h"
#include "pc/SettingValue.h"
#include "pictures/png/Png.h"
#include "pictures/text/ScreenDump.h"

namespace hosts {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Refuse(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(adapter::kExitBadSetting);
}

std::string Shown(const std::string& path) { return pc::QuotedSetting(path, 200); }

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

class ScriptedHost final : public HeadlessHost {
 public:
  ScriptedHost() {
    const KeyScript script = KeyScriptFromSetting(Setting("VUPC_KEYS"));
    if (!script.error.empty()) Refuse("VUPC_KEYS: " + script.error);
    Script(script);
    const std::string expect = Setting("VUPC_EXPECT");
    if (!expect.empty()) ReadExpected(expect);
    snapshots_ = Setting("VUPC_SNAPSHOTS");
    pictures_ = Setting("VUPC_PNG");
    // Every setting is checked before an earlier run's screens are removed:
    // a refused run leaves the user's files as they were.
    std::vector<fs::path> stale;
    if (!snapshots_.empty()) FindDirectory("VUPC_SNAPSHOTS", snapshots_, "txt", expect, stale);
    if (!pictures_.empty()) FindDirectory("VUPC_PNG", pictures_, "png", expect, stale);
    SetUpExpectReport(expect, stale);
    StartGif();
    // Screens of an earlier run would pass for this run's.
    for (const fs::path& path : stale) {
      std::error_code ec;
      fs::remove(path, ec);  // a link goes, not what it names
    }
  }

  ~ScriptedHost() override {
    // A program that returns from main ends here, after its last prompt.
    if (!ended_) {
      const bool expected = EndIsExpected();
      if (!FinishGif() || !expected) {
        std::fflush(nullptr);
        std::_Exit(expected ? adapter::kExitCannotWriteScreen : adapter::kExitScreenDiffers);
      }
    }
  }

  void Attach(pc::PC* pc) override {
    if (pc == nullptr && pc_ != nullptr) last_ = pc_->Snapshot();  // the screen the program ended on
    pc_ = pc;
  }

  std::uint16_t ReadKey() override {
    if (pc_ != nullptr) Look(StepsTaken() + 1, pc_->Snapshot());
    if (KeysLeft() == 0) {
      std::fprintf(stderr,
                   "VUPC_KEYS: the key script ran out: the program asks for key %zu and the script has %zu key%s\n",
                   KeysRead() + 1, KeysRead(), KeysRead() == 1 ? "" : "s");
      End(adapter::kExitScriptRanOut);
    }
    return HeadlessHost::ReadKey();
  }

  // A program that polls for a key (INT 16h AH=01h) after the script's last
  // would go on for ever: after this many looks in a row it has run out too.
  static constexpr std::size_t kLooksBeforeEnd = 1'000'000;

  std::optional<std::uint16_t> PeekKey() override {
    if (InputIsNext() && pc_ != nullptr) Look(StepsTaken() + 1, pc_->Snapshot());
    const auto key = HeadlessHost::PeekKey();
    if (key || InputIsNext() || KeysLeft() != 0) return key;
    if (++emptyLooks_ == kLooksBeforeEnd) {
      if (pc_ != nullptr) Look(StepsTaken() + 1, pc_->Snapshot());
      std::fprintf(stderr,
                   "VUPC_KEYS: the key script ran out: the program keeps looking for key %zu (%zu times) and the "
                   "script has %zu key%s\n",
                   KeysRead() + 1, emptyLooks_, KeysRead(), KeysRead() == 1 ? "" : "s");
      End(adapter::kExitScriptRanOut);
    }
    return std::nullopt;
  }

  // A mouse word is a prompt too: the screen the program looks for input on
  // when it happens.
  std::optional<std::uint16_t> AwaitInput() override {
    if (InputIsNext() && pc_ != nullptr) Look(StepsTaken() + 1, pc_->Snapshot());
    return HeadlessHost::AwaitInput();
  }

  [[noreturn]] void Exit(int status) override {
    if (!EndIsExpected()) status = adapter::kExitScreenDiffers;
    End(status);
  }

 private:
  [[noreturn]] void End(int status) {
    ended_ = true;
    if (!FinishGif() && status == 0) status = adapter::kExitCannotWriteScreen;
    HeadlessHost::Exit(status);
  }

  // VUPC_EXPECT_REPORT and VUPC_EXPECT_UPDATE: where a difference is
  // pictured, and whether the screens seen become the expected ones.
  void SetUpExpectReport(const std::string& expect, std::vector<fs::path>& stale) {
    const std::string update = Setting("VUPC_EXPECT_UPDATE"), report = Setting("VUPC_EXPECT_REPORT");
    if (update != "" && update != "0" && update != "1") {
      Refuse("VUPC_EXPECT_UPDATE: " + Shown(update) + " is neither 1 (update) nor 0");
    }
    if (expect.empty()) {
      if (update == "1") Refuse("VUPC_EXPECT_UPDATE: there are no expected screens to update (VUPC_EXPECT)");
      if (!report.empty()) Refuse("VUPC_EXPECT_REPORT: there are no expected screens to compare with (VUPC_EXPECT)");
      return;
    }
    updating_ = update == "1";
    std::string error;
    report_ = ReportDirectory(expect, report, error);
    if (!error.empty()) Refuse("VUPC_EXPECT_REPORT: " + error);
    std::error_code ec;
    if (!pictures_.empty() && fs::equivalent(pictures_, report_, ec)) {
      Refuse("VUPC_EXPECT_REPORT: " + Shown(report_.string()) + " takes the pictures of VUPC_PNG");
    }
    // An earlier run's report would pass for this run's.
    if (fs::is_directory(fs::symlink_status(report_, ec))) {
      FindDirectory("VUPC_EXPECT_REPORT", report_.string(), "png", expect, stale);
      FindDirectory("VUPC_EXPECT_REPORT", report_.string(), "diff", expect, stale);
    }
  }

  // Pictures the difference at `prompt` in the report directory, silently:
  // the one line that names the difference stays the only one.
  void Report(std::size_t prompt, const std::string& message, const pc::Display& display, const std::string& file) {
    const std::string base = ScreenName(prompt, "x");
    const std::string stem = base.substr(0, base.size() - 2);  // "007"
    std::string error;
    if (!WriteExpectReport(report_, stem, message, display, file, error)) {
      std::fprintf(stderr, "VUPC_EXPECT_REPORT: %s\n", error.c_str());
    }
  }

  // VUPC_EXPECT_UPDATE: the screen seen becomes the expected one, the old
  // file's masks kept. Written beside it and renamed over it, so a reader
  // never finds half a file and a link there is replaced, not followed.
  void Update(const fs::path& path, const std::string& screen) {
    const fs::path fresh = path.parent_path() / ("." + path.filename().string() + ".new");
    std::error_code ec;
    const fs::file_type type = fs::symlink_status(fresh, ec).type();
    if (type == fs::file_type::regular || type == fs::file_type::symlink) fs::remove(fresh, ec);
    if (!WriteNewFile(fresh, screen) || (fs::rename(fresh, path, ec), ec)) {
      fs::remove(fresh, ec);
      std::fprintf(stderr, "VUPC_EXPECT_UPDATE: cannot write %s\n", Shown(path.string()).c_str());
      End(adapter::kExitCannotWriteScreen);
    }
  }

  void StartGif() {
    std::string error;
    gif_ = GifRecording::FromSetting(
        *this, [this] { return pc_ != nullptr ? pc_->Snapshot() : last_; }, error);
    if (!error.empty()) Refuse(error);
    if (gif_) OnWait([this](std::uint32_t us) { gif_->Wait(us); });
  }

  // False, having said why, when the recording cannot be written.
  bool FinishGif() {
    std::string error;
    if (!gif_ || gif_->Finish(error)) return true;
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }

  // Refuses a directory that cannot take this run's screens, or that holds
  // the expected ones (they are only read); adds its stale screens to `stale`.
  static void FindDirectory(const char* setting, const std::string& dir, const char* extension,
                            const std::string& expect, std::vector<fs::path>& stale) {
    ScreenDirectory found = FindScreenDirectory(dir, extension);
    if (!found.error.empty()) Refuse(std::string(setting) + ": " + found.error);
    std::error_code ec;
    if (!expect.empty() && fs::equivalent(dir, expect, ec)) {
      Refuse(std::string(setting) + ": " + Shown(dir) +
             " holds the expected screens (VUPC_EXPECT), which are only read");
    }
    stale.insert(stale.end(), found.stale.begin(), found.stale.end());
  }

  void ReadExpected(const std::string& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) Refuse("VUPC_EXPECT: " + Shown(dir) + " is not a directory");
    fs::directory_iterator it(dir, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      // A screen is a .txt file; pictures and notes may lie beside them.
      const std::string name = it->path().filename().string();
      const std::size_t prompt = PromptOfName(name);
      if (prompt == 0 || !name.ends_with(".txt")) continue;
      if (!it->is_regular_file(ec)) Refuse("VUPC_EXPECT: " + Shown(it->path().string()) + " is not a file");
      if (!expected_.emplace(prompt, it->path()).second) {
        Refuse("VUPC_EXPECT: two screens for prompt " + std::to_string(prompt) + " in " + Shown(dir));
      }
    }
    if (ec) Refuse("VUPC_EXPECT: cannot read the directory " + Shown(dir));
    if (expected_.empty()) Refuse("VUPC_EXPECT: no screens (NNN.txt) in " + Shown(dir));
    expecting_ = true;
  }

  // The screen the program waits on at `prompt`: written, then compared.
  void Look(std::size_t prompt, const pc::Display& display) {
    if (gif_) gif_->Prompt();
    if (!snapshots_.empty()) {
      const fs::path path = fs::path(snapshots_) / ScreenName(prompt, "txt");
      if (!WriteNewFile(path, ScreenFile(display))) {
        std::fprintf(stderr, "VUPC_SNAPSHOTS: cannot write %s\n", Shown(path.string()).c_str());
        End(adapter::kExitCannotWriteScreen);
      }
    }
    if (!pictures_.empty()) {
      // In the blink phase of the virtual clock, as HeadlessMachine::Pixels.
      const fs::path path = fs::path(pictures_) / ScreenName(prompt, "png");
      const auto phase = raster::BlinkAt(display.adapter, Elapsed());
      const std::vector<std::uint8_t> png = EncodePng(raster::RenderFrame(display, raster::Cp437Fonts(), {}, phase));
      if (png.empty() || !WriteNewFile(path, {reinterpret_cast<const char*>(png.data()), png.size()})) {
        std::fprintf(stderr, "VUPC_PNG: cannot write %s\n", Shown(path.string()).c_str());
        End(adapter::kExitCannotWriteScreen);
      }
    }
    if (!expecting_) return;
    const auto it = expected_.find(prompt);
    if (it == expected_.end() && updating_) {
      const fs::path path = expected_.begin()->second.parent_path() / ScreenName(prompt, "txt");
      if (!WriteNewFile(path, ScreenFile(display))) {
        std::fprintf(stderr, "VUPC_EXPECT_UPDATE: cannot write %s\n", Shown(path.string()).c_str());
        End(adapter::kExitCannotWriteScreen);
      }
      std::fprintf(stderr, "VUPC_EXPECT_UPDATE: prompt %zu: wrote the new %s\n", prompt, Shown(path.string()).c_str());
      expected_.emplace(prompt, path);
      return;
    }
    if (it == expected_.end()) {
      std::fprintf(stderr, "VUPC_EXPECT: prompt %zu has no expected screen (the last is prompt %zu)\n", prompt,
                   expected_.rbegin()->first);
      End(adapter::kExitScreenDiffers);
    }
    std::ifstream in(it->second, std::ios::binary);
    std::ostringstream file;
    file << in.rdbuf();
    if (const auto diff = CompareScreen(display, file.str())) {
      char line[1024];
      std::snprintf(line, sizeof line, "prompt %zu differs from %s at row %u, column %u: %s %s expected, %s on screen",
                    prompt, Shown(it->second.string()).c_str(), diff->row, diff->col,
                    diff->attribute ? "attribute" : "character", diff->expected.c_str(), diff->actual.c_str());
      if (updating_) {
        const std::vector<bool> cells = DifferingCells(display, file.str());
        const auto count = static_cast<std::size_t>(std::count(cells.begin(), cells.end(), true));
        Update(it->second, ScreenFileKeepingMasks(display, file.str()));
        std::fprintf(stderr, "VUPC_EXPECT_UPDATE: prompt %zu: rewrote %s (%zu cell%s differed)\n", prompt,
                     Shown(it->second.string()).c_str(), count, count == 1 ? "" : "s");
        Report(prompt, line, display, file.str());
        return;
      }
      std::fprintf(stderr, "VUPC_EXPECT: %s\n", line);
      Report(prompt, line, display, file.str());
      End(adapter::kExitScreenDiffers);
    }
  }

  // Whether the program may end now: no expected screen lies beyond the
  // prompts it has shown. Says why not on standard error.
  bool EndIsExpected() {
    if (!expecting_) return true;
    expecting_ = false;  // said once
    const std::size_t shown = StepsTaken();
    const auto next = expected_.upper_bound(shown);
    if (next == expected_.end()) return true;
    std::fprintf(stderr, "VUPC_EXPECT: the program ended after prompt %zu; %s expects prompt %zu\n", shown,
                 Shown(next->second.string()).c_str(), next->first);
    return false;
  }

  pc::PC* pc_ = nullptr;
  pc::Display last_;
  std::unique_ptr<GifRecording> gif_;  // VUPC_GIF
  fs::path report_;                    // VUPC_EXPECT_REPORT
  bool updating_ = false;              // VUPC_EXPECT_UPDATE
  std::string snapshots_;
  std::string pictures_;
  std::map<std::size_t, fs::path> expected_;
  bool expecting_ = false;
  bool ended_ = false;
  std::size_t emptyLooks_ = 0;  // PeekKey calls that found the script empty
};

}  // namespace

std::unique_ptr<pc::Host> MakeScriptedHost() { return std::make_unique<ScriptedHost>(); }

}  // namespace hosts

#include "ScriptedHost.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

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

// The prompt number a screen file's name starts with ("007-help.txt": 7), or 0.
std::size_t PromptOfName(const std::string& name) {
  std::size_t n = 0, i = 0;
  for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) && n < 1'000'000; ++i) {
    n = n * 10 + static_cast<std::size_t>(name[i] - '0');
  }
  return i == 0 ? 0 : n;
}

std::string SnapshotName(std::size_t prompt, const char* extension = "txt") {
  char name[32];
  std::snprintf(name, sizeof name, "%03zu.%s", prompt, extension);
  return name;
}

class ScriptedHost final : public HeadlessHost {
 public:
  ScriptedHost() {
    const KeyScript script = KeyScriptFromSetting(Setting("VUPC_KEYS"));
    if (!script.error.empty()) Refuse("VUPC_KEYS: " + script.error);
    Script(script);
    snapshots_ = Setting("VUPC_SNAPSHOTS");
    if (!snapshots_.empty()) PrepareDirectory("VUPC_SNAPSHOTS", snapshots_, "txt");
    pictures_ = Setting("VUPC_PNG");
    if (!pictures_.empty()) PrepareDirectory("VUPC_PNG", pictures_, "png");
    const std::string expect = Setting("VUPC_EXPECT");
    if (!expect.empty()) ReadExpected(expect);
  }

  ~ScriptedHost() override {
    // A program that returns from main ends here, after its last prompt.
    if (!ended_ && !EndIsExpected()) {
      std::fflush(nullptr);
      std::_Exit(adapter::kExitScreenDiffers);
    }
  }

  void Attach(pc::PC* pc) override { pc_ = pc; }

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
    HeadlessHost::Exit(status);
  }

  void PrepareDirectory(const char* setting, const std::string& dir, const char* extension) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
      Refuse(std::string(setting) + ": cannot make the directory " + Shown(dir));
    }
    // Screens of an earlier run would pass for this run's.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && PromptOfName(name) != 0 && SnapshotName(PromptOfName(name), extension) == name) {
        fs::remove(entry.path(), ec);
      }
    }
  }

  void ReadExpected(const std::string& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) Refuse("VUPC_EXPECT: " + Shown(dir) + " is not a directory");
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
      const std::size_t prompt = PromptOfName(entry.path().filename().string());
      if (entry.is_regular_file() && prompt != 0) {
        if (!expected_.emplace(prompt, entry.path()).second) {
          Refuse("VUPC_EXPECT: two screens for prompt " + std::to_string(prompt) + " in " + Shown(dir));
        }
      }
    }
    if (expected_.empty()) Refuse("VUPC_EXPECT: no screens (NNN.txt) in " + Shown(dir));
    expecting_ = true;
  }

  // The screen the program waits on at `prompt`: written, then compared.
  void Look(std::size_t prompt, const pc::Display& display) {
    if (!snapshots_.empty()) {
      const fs::path path = fs::path(snapshots_) / SnapshotName(prompt);
      std::ofstream out(path, std::ios::binary);
      out << ScreenFile(display);
      if (!out.flush()) {
        std::fprintf(stderr, "VUPC_SNAPSHOTS: cannot write %s\n", Shown(path.string()).c_str());
        End(adapter::kExitCannotWriteScreen);
      }
    }
    if (!pictures_.empty()) {
      // In the blink phase of the virtual clock, as HeadlessMachine::Pixels.
      const fs::path path = fs::path(pictures_) / SnapshotName(prompt, "png");
      const auto phase = raster::BlinkAt(display.adapter, Elapsed());
      std::string error;
      if (!WritePng(raster::RenderFrame(display, raster::Cp437Fonts(), {}, phase), path.string(), error)) {
        std::fprintf(stderr, "VUPC_PNG: cannot write %s\n", Shown(path.string()).c_str());
        End(adapter::kExitCannotWriteScreen);
      }
    }
    if (!expecting_) return;
    const auto it = expected_.find(prompt);
    if (it == expected_.end()) {
      std::fprintf(stderr, "VUPC_EXPECT: prompt %zu has no expected screen (the last is prompt %zu)\n", prompt,
                   expected_.rbegin()->first);
      End(adapter::kExitScreenDiffers);
    }
    std::ifstream in(it->second, std::ios::binary);
    std::ostringstream file;
    file << in.rdbuf();
    if (const auto diff = CompareScreen(display, file.str())) {
      std::fprintf(stderr,
                   "VUPC_EXPECT: prompt %zu differs from %s at row %u, column %u: %s %s expected, %s on screen\n",
                   prompt, Shown(it->second.string()).c_str(), diff->row, diff->col,
                   diff->attribute ? "attribute" : "character", diff->expected.c_str(), diff->actual.c_str());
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

// SPDX-License-Identifier: MIT
// The emulated PC in a real terminal: the screen drawn with colours and
// CP437 glyphs, keys from the keyboard, time from the wall clock. The default
// host of a program (see machine/src/ProgramHost.cpp).
//
// Nothing happens when the host is made (that is during static
// initialisation): the terminal is set up on the first change of the display,
// the first key read or the first wait, so a program that fails before it
// shows anything still writes to a normal standard output.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hosts/terminal/FramePacer.h"
#include "hosts/terminal/Growth.h"
#include "hosts/terminal/KeyDecoder.h"
#include "hosts/terminal/Probe.h"
#include "hosts/terminal/Recording.h"
#include "hosts/terminal/Renderer.h"
#include "hosts/terminal/Session.h"
#include "hosts/terminal/Settings.h"
#include "pc/Display.h"
#include "pc/Host.h"

namespace pc {
class PC;
}

namespace hosts {

struct TerminalOptions {
  int inFd = 0;
  int outFd = 1;
  term::Settings settings = term::SettingsFromEnvironment();
  bool handleSignals = true;
  int probeWaitMs = term::TerminalProbe::kWaitMs;        // how long to wait for the terminal's answers at start
  std::string recordPath = RecordPathFromEnvironment();  // VUPC_RECORD (see Recording.h); empty: none
  static std::string RecordPathFromEnvironment();
};

class TerminalHost : public pc::Host {
 public:
  explicit TerminalHost(TerminalOptions options = {});
  ~TerminalHost() override;

  void Attach(pc::PC* pc) override;
  std::uint16_t ReadKey() override;
  std::optional<std::uint16_t> PeekKey() override;
  std::optional<pc::InputEvent> TakeInput() override;
  std::optional<std::uint16_t> AwaitInput() override;
  void MouseInUse(bool cursorShown) override;
  void Wait(std::uint32_t microseconds) override;
  std::uint64_t Now() override;
  [[noreturn]] void Exit(int status) override;

  // Shows the PC's display now if the terminal does not show it yet (sets the
  // terminal up first), regardless of the frame cap.
  void Flush();
  // Stops presenting and gives the terminal back. Idempotent.
  void Shutdown();

 private:
  using Clock = std::chrono::steady_clock;
  // What the program's thread is doing: only a running program can change
  // the screen unseen, so only then does the presenter look at the frame rate.
  enum class Activity { Running, Reading, Waiting };
  void Present();
  // How long the presenter may sleep now, in milliseconds (-1: until woken).
  // Needs mutex_.
  int PresenterSleepMs();
  // The program's thread is back at work: wakes a presenter that sleeps
  // longer than a frame. Needs mutex_.
  void Resume();
  // Draws what changed; `force` sets the terminal up even if the display has
  // not changed yet. Needs mutex_.
  void Update(bool force, bool capped);
  bool EnsureStarted();
  // Asks the terminal what it can do (see Probe.h) and sets the renderer so.
  void AskTerminal();
  // Reads and decodes what the terminal sent, into input_; `block`: until
  // something comes.
  void FeedInput(bool block);
  // The decoder's input as the PC's events: the modifiers when they change,
  // mouse reports mapped to the cells they point at.
  void Deliver();
  bool HasKey() const;
  // The terminal reports what the program needs now. Needs mutex_.
  void ApplyReporting();
  // A screen larger than the terminal: asks the terminal to grow, and once it
  // has had its time and did not, gives the view to the mouse wheel (while
  // the program does not use the mouse). Needs mutex_.
  void FitScreen(std::uint64_t now);
  // When FitScreen will give the view to the wheel with no other change.
  std::optional<std::uint64_t> WheelDeadline() const;
  term::TerminalSize ScreenSize() const;  // the text screen last shown (0x0 in graphics)
  // Moves the view a wheel's notch; false for anything but the wheel.
  bool ScrollView(term::MouseReport::Action action);
  [[noreturn]] void Fail(const std::string& message, int status);

  const TerminalOptions options_;
  const Clock::time_point epoch_ = Clock::now();

  std::mutex mutex_;  // everything below that is not atomic
  term::Session session_;
  term::Renderer renderer_;
  pc::Display display_;
  pc::Display previous_;     // the display of the frame before, for what changed
  term::Viewport viewport_;  // the part shown on a terminal smaller than the screen
  std::string frame_;
  std::atomic<pc::PC*> pc_{nullptr};
  std::uint64_t attachVersion_ = 0;
  std::uint64_t shownVersion_ = 0;
  bool haveDisplay_ = false;
  bool started_ = false;
  bool finished_ = false;
  Activity activity_ = Activity::Running;
  bool presenterResting_ = false;  // the presenter sleeps past the next frame
  term::FramePacer pacer_;
  term::Recording recording_;
  std::string earlyInput_;  // bytes read while asking the terminal, for the key decoder

  // What the mouse reports need to be mapped: the last frame's layout.
  term::ViewRect shownView_{};
  int shownDisplayRows_ = 0, shownDisplayCols_ = 0, shownTermRows_ = 0, shownTermCols_ = 0;
  int mouseMode_ = 0;              // the terminal's mouse reporting the program needs (Session::Reporting)
  int keyboardFlags_ = 0;          // the kitty protocol's flags to ask for, once the terminal has it
  bool keyboardProtocol_ = false;  // ... and asked for: the decoder is to know
  bool metaEscape_ = false;        // Meta is to send ESC (the terminal had it off)
  term::Growth growth_;            // asking the terminal to hold the screen
  bool wheel_ = false;             // the wheel moves the view, and the indicator says so
  bool redraw_ = false;            // the view or its indicator changed with no change of the screen

  // Input: only the program's thread reads it. Keys go out through
  // ReadKey, the rest through TakeInput, in the order they came.
  term::KeyDecoder decoder_;
  bool decoderKitty_ = false;
  std::deque<pc::InputEvent> input_;
  std::vector<term::TermInput> decoded_;
  std::uint16_t heldGiven_ = 0;
  std::optional<std::uint8_t> locksGiven_;
  std::uint8_t buttonsDown_ = 0;

  std::thread presenter_;
  std::atomic<bool> stop_{false};
  int stopPipe_[2] = {-1, -1};  // wakes the presenter: to stop, or to look again
};

// The host of the program's own PC, configured from the environment.
std::unique_ptr<pc::Host> MakeTerminalHost();

}  // namespace hosts

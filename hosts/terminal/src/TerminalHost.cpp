// SPDX-License-Identifier: MIT
#include "hosts/terminal/TerminalHost.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "SelfPipe.h"
#include "adapter/ExitStatus.h"
#include "hosts/common/SignalFreeThread.h"
#include "pc/LocalTime.h"
#include "pc/PC.h"

namespace hosts {

namespace {

// The host that owns the terminal now, so that an exit that skips the PC's
// destructor still gives the terminal back.
std::atomic<TerminalHost*>& ActiveHost() {
  static std::atomic<TerminalHost*> host{nullptr};
  return host;
}

void ShutdownAtExit() {
  if (TerminalHost* host = ActiveHost().exchange(nullptr)) host->Shutdown();
}

// The kitty keyboard protocol's flags the host asks for: keys told apart,
// press, repeat and release, the shifted keys, every key as a sequence
// (the modifier keys' own presses among them) and the text it types.
constexpr int kKeyboardFlags = 1 | 2 | 4 | 8 | 16;

// The terminal's mouse reporting of button presses, wheel notches among them.
constexpr int kWheelOnly = 1000;

std::uint64_t Micros(std::chrono::steady_clock::duration d) {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(d).count());
}

}  // namespace

TerminalHost::TerminalHost(TerminalOptions options)
    : options_(std::move(options)),
      renderer_(term::RenderOptions{options_.settings.depth, options_.settings.features, options_.settings.glyphs,
                                    options_.settings.drawCursor}) {}

TerminalHost::~TerminalHost() { Shutdown(); }

void TerminalHost::Attach(pc::PC* pc) {
  if (!pc) {
    Shutdown();
    pc_.store(nullptr);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    attachVersion_ = pc->Version();
    shownVersion_ = attachVersion_;
    haveDisplay_ = false;
  }
  pc_.store(pc);
  if (!presenter_.joinable() && !finished_) {
    if (!MakeSelfPipe(stopPipe_)) stopPipe_[0] = stopPipe_[1] = -1;
    stop_.store(false);
    presenter_ = SignalFreeThread([this] { Present(); });
  }
}

void TerminalHost::Present() {
  // Polls the PC's version at the frame rate while the program runs: the PC
  // tells no one when its memory changes, and a program may compute for long
  // after a write. While it reads a key or waits, only a signal (resize,
  // continue), the next blink phase or a pan of a small terminal's part can
  // change what the terminal must show, and the program's return to work
  // wakes the presenter.
  while (!stop_.load()) {
    int wake = -1;
    int timeout = 0;
    {
      std::lock_guard lock(mutex_);
      if (session_.started()) wake = session_.wakeFd();
      timeout = PresenterSleepMs();
    }
    pollfd fds[2] = {{stopPipe_[0], POLLIN, 0}, {wake, POLLIN, 0}};
    ::poll(fds, 2, timeout);
    if (stop_.load()) break;
    char drain[64];
    while (stopPipe_[0] >= 0 && ::read(stopPipe_[0], drain, sizeof drain) > 0) {
    }
    std::lock_guard lock(mutex_);
    presenterResting_ = false;
    if (session_.started()) session_.DrainWake();
    Update(false, true);
  }
}

int TerminalHost::PresenterSleepMs() {
  const std::uint64_t now = Micros(Clock::now() - epoch_);
  // A held-back frame goes out as soon as the frame interval allows, not a
  // poll later.
  // Without a pipe to be woken through, it never rests.
  if (!started_ || activity_ == Activity::Running || pacer_.held() || stopPipe_[1] < 0) return pacer_.SleepMs(now);
  std::optional<std::uint64_t> due;
  if (pc::PC* pc = pc_.load()) due = pacer_.NextBlink(pc->adapter(), now);
  if (const auto pan = viewport_.Deadline()) due = due ? std::min(*due, *pan) : *pan;
  if (const auto wheel = WheelDeadline()) due = due ? std::min(*due, *wheel) : *wheel;
  presenterResting_ = true;
  if (!due) return -1;
  if (*due <= now) return 0;
  const std::uint64_t ms = (*due - now + 999) / 1000;
  return ms < 60'000 ? static_cast<int>(ms) : 60'000;
}

void TerminalHost::Resume() {
  activity_ = Activity::Running;
  if (presenterResting_ && stopPipe_[1] >= 0) (void)!::write(stopPipe_[1], "r", 1);
  presenterResting_ = false;
}

bool TerminalHost::EnsureStarted() {
  if (started_) return true;
  if (finished_) return false;
  const term::Settings& s = options_.settings;
  if (!s.error.empty()) Fail(s.error, adapter::kExitBadSetting);
  if (!s.usable) Fail("the terminal (TERM=dumb) cannot show the PC's screen", adapter::kExitNoTerminal);
  std::string error;
  term::Session::Options so;
  so.inFd = options_.inFd;
  so.outFd = options_.outFd;
  so.handleSignals = options_.handleSignals;
  // The terminal's cursor style changes only with its own cursor; until the
  // terminal tells the user's, the default style goes back on exit.
  if (!s.drawCursor && s.features.cursorShape) so.cursorStyle = 0;
  // The recording first: a file that cannot be written ends the program
  // before the terminal is taken, so it stays as it was. Not before we know
  // there is a terminal: a run that cannot start leaves the file alone.
  if (::isatty(so.inFd) && ::isatty(so.outFd)) {
    winsize ws{};
    const bool sized = ::ioctl(so.outFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0;
    bool writeFailed = false;
    if (!recording_.Open(options_.recordPath, sized ? ws.ws_col : 80, sized ? ws.ws_row : 24, error, writeFailed))
      Fail(error, writeFailed ? adapter::kExitCannotWriteScreen : adapter::kExitBadSetting);
  }
  if (!session_.Start(so, error)) Fail(error, adapter::kExitNoTerminal);
  AskTerminal();
  int rows = 25, cols = 80;
  if (!session_.Size(rows, cols)) rows = 24, cols = 80;
  renderer_.SetTerminalSize(rows, cols);
  started_ = true;
  ApplyReporting();
  if (options_.handleSignals) {
    static const bool registered = (std::atexit(ShutdownAtExit), true);
    (void)registered;
    ActiveHost().store(this);
  }
  return true;
}

void TerminalHost::AskTerminal() {
  term::TerminalProbe probe;
  const term::Settings& s = options_.settings;
  const bool askStyle = !s.drawCursor && s.features.cursorShape;
  session_.Write(term::TerminalProbe::Query(askStyle));
  const auto end = Clock::now() + std::chrono::milliseconds(options_.probeWaitMs);
  while (!probe.answered()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{options_.inFd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buf[256];
    const ssize_t n = ::read(options_.inFd, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;  // the terminal is gone: the first key read tells the program
    probe.Feed(std::string_view(buf, static_cast<std::size_t>(n)));
  }
  probe.Finish();
  earlyInput_ += probe.TakeInput();
  if (askStyle && probe.cursorStyle()) session_.SetCursorStyle(*probe.cursorStyle());
  if (probe.keyboardFlags()) keyboardFlags_ = kKeyboardFlags;
  // Only where the terminal knows the mode and has it off: it is turned off
  // again at the end, which would be wrong for a user who had it on.
  constexpr int kModeReset = 2;
  metaEscape_ = probe.metaEscape() == kModeReset;
  term::RenderOptions render = renderer_.options();
  // REP only where it was seen to work (and TERM does not rule it out): one
  // that drops it leaves stale text. No answer in time is no REP.
  render.features.repeat = render.features.repeat && probe.repeat();
  renderer_ = term::Renderer(render);
}

void TerminalHost::ApplyReporting() {
  if (!started_) return;
  // The wheel's reports only while the program has not the mouse itself.
  const int mouse = mouseMode_ != 0 ? mouseMode_ : wheel_ ? kWheelOnly : 0;
  session_.SetReporting({.mouse = mouse, .keyboardFlags = keyboardFlags_, .metaEscape = metaEscape_});
  keyboardProtocol_ = session_.reporting().keyboardFlags != 0;
}

void TerminalHost::MouseInUse(bool cursorShown) {
  std::lock_guard lock(mutex_);
  // Drags while the cursor is hidden (a program that draws its own), all
  // motion while the driver's cursor shows where the pointer is.
  mouseMode_ = cursorShown ? 1003 : 1002;
  if (wheel_) {  // the wheel is no longer the host's: the indicator says no more of it
    wheel_ = false;
    renderer_.SetIndicatorHint({});
    redraw_ = true;
  }
  ApplyReporting();
}

std::optional<std::uint64_t> TerminalHost::WheelDeadline() const {
  if (wheel_ || mouseMode_ != 0 || !haveDisplay_) return std::nullopt;
  return growth_.Deadline(ScreenSize(), {renderer_.terminalRows(), renderer_.terminalCols()});
}

term::TerminalSize TerminalHost::ScreenSize() const {
  return display_.text ? term::TerminalSize{display_.rows, display_.cols} : term::TerminalSize{};
}

void TerminalHost::FitScreen(std::uint64_t now) {
  const term::TerminalSize need = ScreenSize();
  const term::TerminalSize have{renderer_.terminalRows(), renderer_.terminalCols()};
  if (const auto ask = growth_.Ask(need, have, now)) {
    // The restore knows the size to give back before the terminal is asked.
    session_.GiveSizeBack(growth_.original()->rows, growth_.original()->cols);
    session_.Write("\x1b[8;" + std::to_string(ask->rows) + ";" + std::to_string(ask->cols) + "t");
  }
  // A part of the screen to move about (not the notice of a terminal too small).
  const bool part = !term::ViewSize(need.rows, need.cols, have.rows, have.cols).empty();
  const bool wheel = mouseMode_ == 0 && part && growth_.WheelNeeded(need, have, now);
  if (wheel == wheel_) return;
  wheel_ = wheel;
  renderer_.SetIndicatorHint(wheel ? "wheel scrolls" : "");
  ApplyReporting();
}

void TerminalHost::Fail(const std::string& message, int status) {
  // May run on the presenter thread while the program runs on: end the
  // process without running destructors under the program's feet, but keep
  // what the program already printed, and give the terminal back first
  // (needs mutex_ once the session has started), so the line is seen.
  session_.Restore();
  std::fflush(stdout);
  const std::string line = "VUPC: " + message + "\n";
  (void)!::write(STDERR_FILENO, line.data(), line.size());
  std::_Exit(status);
}

void TerminalHost::Update(bool force, bool capped) {
  pc::PC* pc = pc_.load();
  if (!pc || finished_) return;
  const std::uint64_t version = pc->Version();
  if (!started_) {
    if (!force && version == attachVersion_) return;
    if (!EnsureStarted()) return;
  }
  bool dirty = !haveDisplay_ || version != shownVersion_;
  if (session_.TakeContinued()) {
    renderer_.Invalidate();
    growth_.Forget();  // the restore gave the terminal its size back
    dirty = true;
  }
  if (session_.TakeResized()) {
    int rows = 0, cols = 0;
    if (session_.Size(rows, cols)) {
      renderer_.SetTerminalSize(rows, cols);
      growth_.Resized({rows, cols});
      const auto back = growth_.original();
      session_.GiveSizeBack(back ? back->rows : 0, back ? back->cols : 0);
      std::string error;
      if (!recording_.Resize(cols, rows, error)) Fail(error, adapter::kExitCannotWriteScreen);
    }
    renderer_.Invalidate();
    dirty = true;
  }
  const std::uint64_t now = Micros(Clock::now() - epoch_);
  const pc::BlinkPhase phases = pc::BlinkAt(pc->adapter(), now);
  if (pacer_.held() || pacer_.BlinkChanged(phases)) dirty = true;
  // The part of a small terminal follows the program once it pauses.
  if (const auto pan = viewport_.Deadline(); pan && now >= *pan) dirty = true;
  if (const auto wheel = WheelDeadline(); wheel && now >= *wheel) dirty = true;
  if (std::exchange(redraw_, false)) dirty = true;
  if (!dirty) return;
  if (!pacer_.MayDraw(now, capped && haveDisplay_)) {
    pacer_.Hold();  // the presenter draws it when the interval is over
    return;
  }
  term::Changes changes;
  if (!haveDisplay_ || version != shownVersion_) {
    std::swap(previous_, display_);
    pc->Snapshot(display_);
    changes.changed = haveDisplay_ ? term::ChangedBox(previous_, display_) : term::ViewRect{};
    shownVersion_ = version;
    haveDisplay_ = true;
  }
  changes.written = pc->LastWritten();
  FitScreen(now);
  const term::ViewRect view =
      viewport_.Follow(display_, changes, renderer_.terminalRows(), renderer_.terminalCols(), now);
  frame_.clear();
  const term::FrameUse use = renderer_.Render(display_, view, phases.charsOn, phases.cursorOn, frame_);
  shownView_ = renderer_.showingNotice() ? term::ViewRect{} : view;
  shownDisplayRows_ = display_.rows;
  shownDisplayCols_ = display_.cols;
  shownTermRows_ = renderer_.terminalRows();
  shownTermCols_ = renderer_.terminalCols();
  if (!frame_.empty()) {
    session_.Write(frame_);
    std::string error;
    if (!recording_.Output(frame_, error)) Fail(error, adapter::kExitCannotWriteScreen);
  }
  pacer_.Drawn(now, phases, use);
}

void TerminalHost::Flush() {
  std::lock_guard lock(mutex_);
  Update(true, false);
}

void TerminalHost::FeedInput(bool block) {
  std::string early;
  {
    std::lock_guard lock(mutex_);
    early.swap(earlyInput_);
    if (keyboardProtocol_ != decoderKitty_) {
      decoderKitty_ = keyboardProtocol_;
      decoder_.SetKeyboardProtocol(decoderKitty_);
    }
  }
  if (!early.empty()) {
    // Keys typed while the host asked the terminal its questions.
    decoded_.clear();
    decoder_.Feed(early, Micros(Clock::now() - epoch_), decoded_);
    Deliver();
    if (!input_.empty()) return;
  }
  char buf[512];
  for (;;) {
    const auto deadline = decoder_.Deadline();
    const std::uint64_t now = Micros(Clock::now() - epoch_);
    int timeout = 0;
    if (block) {
      timeout = -1;
      if (deadline) timeout = *deadline > now ? static_cast<int>((*deadline - now + 999) / 1000) : 0;
    }
    pollfd p{options_.inFd, POLLIN, 0};
    const int ready = ::poll(&p, 1, timeout);
    if (ready < 0 && errno == EINTR) continue;
    const std::uint64_t at = Micros(Clock::now() - epoch_);
    decoded_.clear();
    if (ready > 0) {
      const ssize_t n = ::read(options_.inFd, buf, sizeof buf);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) {
        // The terminal is gone (end of input or hang-up): nobody can press a key.
        Shutdown();
        std::exit(adapter::kExitHangUp);
      }
      decoder_.Feed(std::string_view(buf, static_cast<std::size_t>(n)), at, decoded_);
    } else {
      decoder_.Expire(at, decoded_);
    }
    Deliver();
    if (!input_.empty() || !block) return;
  }
}

void TerminalHost::Deliver() {
  if (decoded_.empty()) return;
  const auto give = [&](std::uint16_t held, std::optional<std::uint8_t> locks, bool always) {
    if (!always && held == heldGiven_ && locks == locksGiven_) return;
    heldGiven_ = held;
    locksGiven_ = locks;
    input_.push_back(pc::InputEvent::ModifierKeys(held, locks));
  };
  std::lock_guard lock(mutex_);
  for (const term::TermInput& in : decoded_) {
    if (in.kind == term::TermInput::Kind::Mouse && mouseMode_ == 0) {
      // The program does not use the mouse: the reports are the wheel's, for the view.
      if (wheel_) redraw_ = ScrollView(in.mouse.action) || redraw_;
      continue;
    }
    switch (in.kind) {
      case term::TermInput::Kind::Key:
        give(in.held, in.locks, false);
        input_.push_back(pc::InputEvent::KeyPress(in.key, in.held));
        break;
      case term::TermInput::Kind::Modifiers: give(in.held, in.locks, true); break;
      case term::TermInput::Kind::Mouse: {
        // A report on the indicator or beside the part shown points at no
        // cell: dropped, but for a release, which must not leave a button down.
        const term::MouseReport& m = in.mouse;
        if (m.action >= term::MouseReport::Action::WheelUp) break;  // the PC's mouse has no wheel
        const auto cell =
            CellShownAt(shownDisplayRows_, shownDisplayCols_, shownView_, shownTermRows_, shownTermCols_, m.row, m.col);
        if (!cell && m.action != term::MouseReport::Action::Release) break;
        if (!decoderKitty_) give(in.held, std::nullopt, false);
        if (cell) {
          input_.push_back(pc::InputEvent::PointerAtCell(static_cast<std::uint16_t>(cell->first),
                                                         static_cast<std::uint16_t>(cell->second)));
        }
        // The terminal numbers the buttons left, middle, right.
        constexpr pc::MouseButton kButtons[] = {pc::MouseButton::Left, pc::MouseButton::Middle, pc::MouseButton::Right};
        if (m.action == term::MouseReport::Action::Press && m.button < 3) {
          buttonsDown_ = static_cast<std::uint8_t>(buttonsDown_ | 1u << m.button);
          input_.push_back(pc::InputEvent::ButtonDown(kButtons[m.button]));
        } else if (m.action == term::MouseReport::Action::Release) {
          // The older reports do not say which button came up: all of them.
          for (std::uint8_t b = 0; b < 3; ++b) {
            if ((m.button == b || m.button == 3) && (buttonsDown_ & 1u << b) != 0) {
              buttonsDown_ = static_cast<std::uint8_t>(buttonsDown_ & ~(1u << b));
              input_.push_back(pc::InputEvent::ButtonUp(kButtons[b]));
            }
          }
        }
        break;
      }
    }
  }
  decoded_.clear();
  if (redraw_) Update(true, false);  // at once: the user is turning the wheel
}

bool TerminalHost::ScrollView(term::MouseReport::Action action) {
  // Three rows a notch, as terminals scroll their own history.
  constexpr int kRowsPerNotch = 3, kColsPerNotch = 8;
  using A = term::MouseReport::Action;
  switch (action) {
    case A::WheelUp: viewport_.Scroll(-kRowsPerNotch, 0); return true;
    case A::WheelDown: viewport_.Scroll(kRowsPerNotch, 0); return true;
    case A::WheelLeft: viewport_.Scroll(0, -kColsPerNotch); return true;
    case A::WheelRight: viewport_.Scroll(0, kColsPerNotch); return true;
    default: return false;
  }
}

bool TerminalHost::HasKey() const {
  return std::any_of(input_.begin(), input_.end(),
                     [](const pc::InputEvent& e) { return e.kind == pc::InputEvent::Kind::Key; });
}

std::uint16_t TerminalHost::ReadKey() {
  bool started = false;
  {
    std::lock_guard lock(mutex_);
    started = started_;
  }
  if (started && !HasKey()) FeedInput(false);  // keys typed or pasted already
  {
    std::lock_guard lock(mutex_);
    // A program that is about to wait for the person must be seen first; one
    // that has keys to take (a paste) keeps to the frame rate.
    Update(true, HasKey());
    if (!HasKey()) activity_ = Activity::Reading;
  }
  if (!HasKey()) {
    while (!HasKey()) FeedInput(true);
    std::lock_guard lock(mutex_);
    Resume();
  }
  // The first key; what came before it (the mouse) stays for TakeInput.
  const auto key = std::find_if(input_.begin(), input_.end(),
                                [](const pc::InputEvent& e) { return e.kind == pc::InputEvent::Kind::Key; });
  const std::uint16_t word = key->key;
  input_.erase(key);
  return word;
}

std::optional<std::uint16_t> TerminalHost::PeekKey() {
  {
    std::lock_guard lock(mutex_);
    Update(true, true);
  }
  if (input_.empty()) FeedInput(false);
  // Only a key that is next: the input before it comes first (TakeInput).
  if (input_.empty() || input_.front().kind != pc::InputEvent::Kind::Key) return std::nullopt;
  return input_.front().key;
}

std::optional<pc::InputEvent> TerminalHost::TakeInput() {
  if (input_.empty()) {
    bool started = false;
    {
      std::lock_guard lock(mutex_);
      started = started_;
    }
    if (started) FeedInput(false);
  }
  if (input_.empty() || input_.front().kind == pc::InputEvent::Kind::Key) return std::nullopt;
  const pc::InputEvent e = input_.front();
  input_.pop_front();
  return e;
}

std::optional<std::uint16_t> TerminalHost::AwaitInput() {
  bool started = false;
  {
    std::lock_guard lock(mutex_);
    started = started_;
  }
  if (started && input_.empty()) FeedInput(false);
  {
    std::lock_guard lock(mutex_);
    Update(true, !input_.empty());
    if (input_.empty()) activity_ = Activity::Reading;
  }
  if (input_.empty()) {
    FeedInput(true);  // a key, or the mouse moving while the program waits for one
    std::lock_guard lock(mutex_);
    Resume();
  }
  if (input_.front().kind != pc::InputEvent::Kind::Key) return std::nullopt;
  const std::uint16_t key = input_.front().key;
  input_.pop_front();
  return key;
}

void TerminalHost::Wait(std::uint32_t microseconds) {
  {
    std::lock_guard lock(mutex_);
    // A wait shorter than a frame keeps to the frame rate; the presenter shows
    // the frame in time.
    Update(true, microseconds < term::FramePacer::kFrameIntervalUs);
  }
  const double speed = options_.settings.speed;
  if (speed <= 0) return;
  {
    std::lock_guard lock(mutex_);
    activity_ = Activity::Waiting;
  }
  std::this_thread::sleep_for(std::chrono::duration<double, std::micro>(microseconds / speed));
  std::lock_guard lock(mutex_);
  Resume();
}

std::uint64_t TerminalHost::Now() { return pc::LocalMicrosSinceMidnight(); }

void TerminalHost::Exit(int status) {
  Shutdown();
  std::exit(status);
}

void TerminalHost::Shutdown() {
  if (presenter_.joinable() && presenter_.get_id() != std::this_thread::get_id()) {
    stop_.store(true);
    if (stopPipe_[1] >= 0) (void)!::write(stopPipe_[1], "x", 1);
    presenter_.join();
  }
  std::lock_guard lock(mutex_);
  // The program's last screen is drawn before the alternate screen is left:
  // a terminal without one (GNU screen by default) keeps showing it.
  if (started_ && !finished_) Update(true, false);
  finished_ = true;
  if (started_) {
    session_.Restore();
    started_ = false;
  }
  TerminalHost* self = this;
  ActiveHost().compare_exchange_strong(self, nullptr);
  for (int& fd : stopPipe_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

std::string TerminalOptions::RecordPathFromEnvironment() {
  const char* path = std::getenv("VUPC_RECORD");
  return path ? path : "";
}

std::unique_ptr<pc::Host> MakeTerminalHost() { return std::make_unique<TerminalHost>(); }

}  // namespace hosts

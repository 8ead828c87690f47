// SPDX-License-Identifier: MIT
#include "hosts/console/ConsoleHost.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "adapter/ExitStatus.h"
#include "hosts/console/ConsoleCells.h"
#include "hosts/console/ConsoleKeys.h"
#include "hosts/console/ConsoleMouse.h"
#include "hosts/console/ConsoleOutput.h"
#include "hosts/console/ConsoleView.h"
#include "pc/Blink.h"
#include "pc/LocalTime.h"
#include "pc/PC.h"
#include "pc/SettingValue.h"

namespace hosts {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrameInterval = std::chrono::microseconds(16'667);

std::uint64_t Micros(Clock::duration d) {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(d).count());
}

class ConsoleHost;
std::atomic<ConsoleHost*> activeHost{nullptr};

// Wine's console keeps virtual terminal processing on once set, yet shows
// what is written as text: its ntdll is known by a function of its own.
bool UnderWine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// What a VT frame may leave behind, put back when the console's own screen
// buffer is the one written (none of its own could be made). CAN first: it
// ends any control sequence cut off.
constexpr char kVtRestore[] =
    "\x18\x1b[0m"  // colours and attributes
    "\x1b[r"       // no scroll region
    "\x1b(B"       // ASCII in G0
    "\x1b[?25h";   // cursor visible

class ConsoleHost final : public pc::Host {
 public:
  ConsoleHost(double speed, console::OutputSetting output, VtColors colors, VtFramesMaker makeVt)
      : speed_(speed), setting_(output), colors_(colors), makeVt_(std::move(makeVt)) {}
  ~ConsoleHost() override { Shutdown(); }
  ConsoleHost(const ConsoleHost&) = delete;
  ConsoleHost& operator=(const ConsoleHost&) = delete;

  void Attach(pc::PC* pc) override {
    if (!pc) {
      Shutdown();
      pc_.store(nullptr);
      return;
    }
    {
      std::lock_guard lock(mutex_);
      attachVersion_ = pc->Version();
    }
    pc_.store(pc);
    if (!presenter_.joinable() && !finished_) presenter_ = std::thread([this] { Present(); });
  }

  std::uint16_t ReadKey() override {
    Show();
    for (;;) {
      const auto key = std::find_if(events_.begin(), events_.end(),
                                    [](const pc::InputEvent& e) { return e.kind == pc::InputEvent::Kind::Key; });
      if (key != events_.end()) {
        const std::uint16_t word = key->key;
        events_.erase(key);
        return word;
      }
      Await(events_.size());
    }
  }

  std::optional<std::uint16_t> PeekKey() override {
    Show(true);
    Pump(0);
    if (events_.empty() || events_.front().kind != pc::InputEvent::Kind::Key) return std::nullopt;
    return events_.front().key;
  }

  std::optional<pc::InputEvent> TakeInput() override {
    if (events_.empty() && started_.load()) Pump(0);
    if (events_.empty()) return std::nullopt;
    const pc::InputEvent e = events_.front();
    events_.pop_front();
    return e;
  }

  std::optional<std::uint16_t> AwaitInput() override {
    Show();
    if (events_.empty()) Await(0);
    if (events_.front().kind != pc::InputEvent::Kind::Key) return std::nullopt;
    const std::uint16_t key = events_.front().key;
    events_.pop_front();
    return key;
  }

  void MouseInUse(bool) override {
    std::lock_guard lock(mutex_);
    if (mouse_) return;
    mouse_ = true;
    if (started_.load()) SetInputMode();
  }

  void Wait(std::uint32_t microseconds) override {
    // A wait shorter than a frame keeps to the frame rate; the presenter
    // shows the frame in time.
    Show(microseconds < Micros(kFrameInterval));
    if (speed_ <= 0) return;
    SetActivity(Activity::Waiting);
    std::this_thread::sleep_for(std::chrono::duration<double, std::micro>(microseconds / speed_));
    SetActivity(Activity::Running);
  }

  std::uint64_t Now() override { return pc::LocalMicrosSinceMidnight(); }

  [[noreturn]] void Exit(int status) override {
    Shutdown();
    std::exit(status);
  }

  // Stops the presenter and gives the console back; for every way out.
  void Shutdown() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      wake_.notify_all();
    }
    if (presenter_.joinable() && presenter_.get_id() != std::this_thread::get_id()) presenter_.join();
    std::lock_guard lock(mutex_);
    // The program's last screen is drawn before the console's own buffer
    // comes back: a console that does not show that buffer again (Wine's on
    // a terminal) keeps showing it.
    if (started_.load()) {
      stopping_ = false;
      Draw();
      stopping_ = true;
    }
    Restore();
    finished_ = true;
    ConsoleHost* self = this;
    activeHost.compare_exchange_strong(self, nullptr);
  }

  // Ctrl+C, Ctrl+Break or the console closed: on a thread of the system's
  // own, while the program may be anywhere. The console goes back first.
  [[noreturn]] void EndFromOutside(int status) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      Restore();
    }
    std::fflush(stdout);
    std::_Exit(status);
  }

 private:
  enum class Activity { Running, Reading, Waiting };

  // The console's set-up, kept to be given back.
  struct Saved {
    HANDLE in = INVALID_HANDLE_VALUE, out = INVALID_HANDLE_VALUE;
    DWORD inMode = 0, outMode = 0;
    UINT inCp = 0, outCp = 0;
    CONSOLE_CURSOR_INFO cursor{};
  };

  // The console is set up on the first thing the program shows or asks.
  // Needs mutex_; ends the program when there is no console.
  void Start() {
    if (started_.load() || stopping_) return;
    Saved& s = saved_;
    s.in = ::GetStdHandle(STD_INPUT_HANDLE);
    s.out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (!::GetConsoleMode(s.in, &s.inMode) || !::GetConsoleMode(s.out, &s.outMode))
      Fail("standard input and output are not a console (VUPC_HOST=headless runs screen tests)",
           adapter::kExitNoTerminal);
    s.inCp = ::GetConsoleCP();
    s.outCp = ::GetConsoleOutputCP();
    ::GetConsoleCursorInfo(s.out, &s.cursor);
    // A screen buffer of its own, as a terminal's alternate screen: what the
    // console showed before is there again at the end. Where the console
    // cannot make one, the program's screen goes on the one it has.
    buffer_ = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (buffer_ != INVALID_HANDLE_VALUE && !::SetConsoleActiveScreenBuffer(buffer_)) {
      ::CloseHandle(buffer_);
      buffer_ = INVALID_HANDLE_VALUE;
    }
    screen_ = buffer_ != INVALID_HANDLE_VALUE ? buffer_ : s.out;
    ChooseOutput();
    started_.store(true);
    activeHost.store(this);
    static const bool registered = [] {
      std::atexit([] {
        if (ConsoleHost* host = activeHost.load()) host->Shutdown();
      });
      ::SetConsoleCtrlHandler(&OnControl, TRUE);
      return true;
    }();
    (void)registered;
    SetInputMode();
    cleared_ = false;
  }

  // Virtual terminal processing asked for on the buffer written and read
  // back: where it holds (and the setting allows) the frames go out as VT
  // sequences in UTF-8; otherwise the buffer's mode goes back and cells are
  // written. Needs mutex_.
  void ChooseOutput() {
    output_ = console::Output::Cells;
    if (!makeVt_ || setting_ == console::OutputSetting::Cells) return;
    DWORD mode = 0;
    if (!::GetConsoleMode(screen_, &mode)) return;
    const DWORD vt = mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
    // A console that has VT but not the newline flag refuses both together.
    if (!::SetConsoleMode(screen_, vt | DISABLE_NEWLINE_AUTO_RETURN)) ::SetConsoleMode(screen_, vt);
    DWORD back = 0;
    const bool holds = ::GetConsoleMode(screen_, &back) && (back & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
    output_ = console::ChooseOutput(setting_, holds, UnderWine());
    if (output_ == console::Output::Cells) {
      ::SetConsoleMode(screen_, mode);
      return;
    }
    ::SetConsoleOutputCP(CP_UTF8);
    vt_ = makeVt_(colors_);
  }

  // Keys, resizes and, while the program uses the mouse, its records with
  // quick edit off (quick edit takes the mouse for selecting text). Ctrl+C
  // stays the console's, which tells OnControl.
  void SetInputMode() {
    DWORD mode = ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;
    if (mouse_) mode |= ENABLE_MOUSE_INPUT;
    else mode |= saved_.inMode & (ENABLE_QUICK_EDIT_MODE | ENABLE_INSERT_MODE);
    ::SetConsoleMode(saved_.in, mode);
  }

  // Gives the console back as it was (needs mutex_). Input the program did
  // not read is dropped, never left for the shell.
  void Restore() {
    if (!started_.load()) return;
    started_.store(false);
    const Saved& s = saved_;
    ::FlushConsoleInputBuffer(s.in);
    if (output_ == console::Output::Vt && buffer_ == INVALID_HANDLE_VALUE) WriteVt(kVtRestore);
    if (buffer_ != INVALID_HANDLE_VALUE) {
      ::SetConsoleActiveScreenBuffer(s.out);
      ::CloseHandle(buffer_);
      buffer_ = INVALID_HANDLE_VALUE;
    } else {
      ::SetConsoleCursorInfo(s.out, &s.cursor);
    }
    ::SetConsoleMode(s.in, s.inMode);
    ::SetConsoleMode(s.out, s.outMode);
    ::SetConsoleCP(s.inCp);
    ::SetConsoleOutputCP(s.outCp);
  }

  [[noreturn]] void Fail(const std::string& message, int status) {
    Restore();
    std::fflush(stdout);
    std::fprintf(stderr, "VUPC: %s\n", message.c_str());
    std::fflush(stderr);
    std::_Exit(status);
  }

  static BOOL WINAPI OnControl(DWORD type) {
    ConsoleHost* host = activeHost.load();
    if (!host) return FALSE;
    switch (type) {
      case CTRL_C_EVENT:
      case CTRL_BREAK_EVENT: host->EndFromOutside(adapter::kExitInterrupted);
      case CTRL_CLOSE_EVENT:
      case CTRL_LOGOFF_EVENT:
      case CTRL_SHUTDOWN_EVENT: host->EndFromOutside(adapter::kExitHangUp);
      default: return FALSE;
    }
  }

  void SetActivity(Activity a) {
    std::lock_guard lock(mutex_);
    activity_ = a;
    if (a == Activity::Running) wake_.notify_all();
  }

  // Before the program blocks: the console set up and its screen drawn.
  // `capped`: not more often than the frame rate (the presenter draws the
  // rest).
  void Show(bool capped = false) {
    std::lock_guard lock(mutex_);
    Start();
    if (!capped || Clock::now() - lastDrawn_ >= kFrameInterval) Draw();
  }

  // Blocks until the console's input gives the PC more than `had` events.
  void Await(std::size_t had) {
    SetActivity(Activity::Reading);
    while (events_.size() <= had) Pump(INFINITE);
    SetActivity(Activity::Running);
  }

  // Takes the console's input records, waiting up to `ms` for the first.
  void Pump(DWORD ms) {
    const HANDLE in = saved_.in;
    if (::WaitForSingleObject(in, ms) != WAIT_OBJECT_0) return;
    DWORD count = 0;
    if (!::GetNumberOfConsoleInputEvents(in, &count)) Gone();
    if (count == 0) return;
    INPUT_RECORD records[64];
    DWORD read = 0;
    if (!::ReadConsoleInputW(in, records, std::min<DWORD>(count, 64), &read)) Gone();
    std::vector<pc::InputEvent> out;
    for (DWORD i = 0; i < read; ++i) {
      const INPUT_RECORD& r = records[i];
      if (r.EventType == KEY_EVENT) {
        const KEY_EVENT_RECORD& k = r.Event.KeyEvent;
        keys_.Map({.down = k.bKeyDown != 0,
                   .repeat = k.wRepeatCount,
                   .virtualKey = k.wVirtualKeyCode,
                   .scan = k.wVirtualScanCode,
                   .unit = static_cast<char16_t>(k.uChar.UnicodeChar),
                   .controls = k.dwControlKeyState},
                  out);
      } else if (r.EventType == MOUSE_EVENT) {
        const MOUSE_EVENT_RECORD& m = r.Event.MouseEvent;
        std::lock_guard lock(mutex_);
        if (!mouse_) continue;
        const int row = m.dwMousePosition.Y - window_.Top, col = m.dwMousePosition.X - window_.Left;
        if (vt_) {
          // The screen's cell under the pointer as the frame laid it out;
          // none over the margins and the indicator.
          const auto cell = vt_->CellAt(row, col);
          if (!cell) continue;
          mice_.Map({.row = cell->first, .col = cell->second, .buttons = m.dwButtonState},
                    console::View{0, 0, display_.rows, display_.cols}, out);
          continue;
        }
        mice_.Map({.row = row, .col = col, .buttons = m.dwButtonState}, view_, out);
      } else if (r.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        std::lock_guard lock(mutex_);
        resized_ = true;
        wake_.notify_all();
      }
    }
    events_.insert(events_.end(), out.begin(), out.end());
  }

  // The console's input is gone: nobody can press a key.
  [[noreturn]] void Gone() {
    Shutdown();
    std::exit(adapter::kExitHangUp);
  }

  // Draws the screen where it changed since the last frame: the cells, the
  // blink phase, the window's size or the cursor. Needs mutex_.
  void Draw() {
    pc::PC* pc = pc_.load();
    if (!pc || !started_.load() || stopping_) return;
    const std::uint64_t version = pc->Version();
    if (!haveDisplay_ || version != shownVersion_) {
      pc->Snapshot(display_);
      shownVersion_ = version;
      haveDisplay_ = true;
      dirty_ = true;
    }
    const std::uint64_t now = Micros(Clock::now() - epoch_);
    const pc::BlinkPhase phase = pc::BlinkAt(pc->adapter(), now);
    if (phase.charsOn != charsOn_) dirty_ = true;
    charsOn_ = phase.charsOn;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(screen_, &info)) return;
    if (resized_ || info.srWindow.Left != window_.Left || info.srWindow.Top != window_.Top ||
        info.srWindow.Right != window_.Right || info.srWindow.Bottom != window_.Bottom) {
      resized_ = false;
      window_ = info.srWindow;
      cleared_ = false;
      dirty_ = true;
      if (vt_) vt_->Invalidate();
    }
    const int windowRows = window_.Bottom - window_.Top + 1, windowCols = window_.Right - window_.Left + 1;
    if (vt_) {
      // Every time: the frame is empty when nothing changed, and the view
      // may pan once the program has paused.
      lastDrawn_ = Clock::now();
      dirty_ = false;
      vtOut_.clear();
      vt_->Render(display_, pc->LastWritten(), windowRows, windowCols, phase.charsOn, phase.cursorOn, now, vtOut_);
      WriteVt(vtOut_);
      return;
    }
    if (!cleared_) {
      // Around a screen smaller than the window: blank, as a monitor's border.
      const DWORD all = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
      DWORD done = 0;
      ::FillConsoleOutputCharacterW(screen_, L' ', all, {0, 0}, &done);
      ::FillConsoleOutputAttribute(screen_, 0x07, all, {0, 0}, &done);
      cleared_ = true;
    }
    if (!dirty_) return;
    dirty_ = false;
    lastDrawn_ = Clock::now();
    view_ = console::FollowCursor(display_, windowRows, windowCols, view_);
    if (view_.rows <= 0) return;
    const std::vector<console::Cell> cells = console::CellsOf(display_, charsOn_);
    frame_.resize(static_cast<std::size_t>(view_.rows) * static_cast<std::size_t>(view_.cols));
    const auto rows = static_cast<std::size_t>(view_.rows), cols = static_cast<std::size_t>(view_.cols);
    const auto top = static_cast<std::size_t>(view_.top), left = static_cast<std::size_t>(view_.left);
    for (std::size_t r = 0; r < rows; ++r) {
      for (std::size_t c = 0; c < cols; ++c) {
        const std::size_t from = (top + r) * display_.cols + (left + c);
        CHAR_INFO& to = frame_[r * cols + c];
        to.Char.UnicodeChar = from < cells.size() ? static_cast<WCHAR>(cells[from].ch) : L' ';
        to.Attributes = from < cells.size() ? cells[from].attributes : 0x07;
      }
    }
    SMALL_RECT region{window_.Left, window_.Top, static_cast<SHORT>(window_.Left + view_.cols - 1),
                      static_cast<SHORT>(window_.Top + view_.rows - 1)};
    ::WriteConsoleOutputW(screen_, frame_.data(), {static_cast<SHORT>(view_.cols), static_cast<SHORT>(view_.rows)},
                          {0, 0}, &region);
    ShowCursor();
  }

  // Writes all of a VT frame's bytes (UTF-8) to the buffer shown.
  void WriteVt(std::string_view bytes) {
    while (!bytes.empty()) {
      DWORD done = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 16));
      if (!::WriteConsoleA(screen_, bytes.data(), chunk, &done, nullptr) || done == 0) return;
      bytes.remove_prefix(done);
    }
  }

  // The PC's cursor as the console's own: its cell and its size, hidden
  // when off the part shown. The console blinks it itself.
  void ShowCursor() {
    const pc::CursorView& c = display_.cursor;
    const unsigned percent = console::CursorPercent(display_);
    const bool inView =
        c.row >= view_.top && c.row < view_.top + view_.rows && c.col >= view_.left && c.col < view_.left + view_.cols;
    CONSOLE_CURSOR_INFO info{percent == 0 ? 25u : percent, percent != 0 && inView};
    ::SetConsoleCursorInfo(screen_, &info);
    if (info.bVisible)
      ::SetConsoleCursorPosition(screen_, {static_cast<SHORT>(window_.Left + c.col - view_.left),
                                           static_cast<SHORT>(window_.Top + c.row - view_.top)});
  }

  // Shows the PC's screen at the frame rate while the program runs; while it
  // reads a key or waits, only at the next blink phase or a resize.
  void Present() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      auto sleep = std::chrono::duration_cast<Clock::duration>(kFrameInterval);
      if (activity_ != Activity::Running) {
        pc::PC* pc = pc_.load();
        const std::uint64_t next = pc ? pc::NextBlinkChange(pc->adapter(), Micros(Clock::now() - epoch_)) : 1'000'000;
        sleep = std::chrono::microseconds(std::min<std::uint64_t>(next, 1'000'000));
      }
      wake_.wait_for(lock, sleep);
      if (stopping_) break;
      if (!started_.load()) {
        pc::PC* pc = pc_.load();
        if (!pc || pc->Version() == attachVersion_) continue;
        Start();
      }
      Draw();
    }
  }

  const double speed_;
  const console::OutputSetting setting_;
  const VtColors colors_;
  const VtFramesMaker makeVt_;
  const Clock::time_point epoch_ = Clock::now();
  std::atomic<pc::PC*> pc_{nullptr};
  std::thread presenter_;

  // The program's thread only.
  std::deque<pc::InputEvent> events_;
  console::KeyMapper keys_;

  std::mutex mutex_;  // the rest
  std::condition_variable wake_;
  std::atomic<bool> started_{false};
  bool stopping_ = false, finished_ = false;
  bool mouse_ = false;
  console::MouseMapper mice_;
  Activity activity_ = Activity::Running;
  Saved saved_;
  HANDLE buffer_ = INVALID_HANDLE_VALUE, screen_ = INVALID_HANDLE_VALUE;
  std::uint64_t attachVersion_ = 0, shownVersion_ = 0;
  bool haveDisplay_ = false, dirty_ = true, cleared_ = false, resized_ = false, charsOn_ = true;
  pc::Display display_;
  SMALL_RECT window_{};
  console::View view_;
  std::vector<CHAR_INFO> frame_;
  console::Output output_ = console::Output::Cells;
  std::unique_ptr<VtFrames> vt_;  // for the VT output only
  std::string vtOut_;
  Clock::time_point lastDrawn_{};
};

[[noreturn]] void RefuseSetting(const std::string& error) {
  std::fprintf(stderr, "VUPC: %s\n", error.c_str());
  std::exit(adapter::kExitBadSetting);
}

}  // namespace

std::unique_ptr<pc::Host> MakeConsoleHost(VtFramesMaker vtFrames) {
  std::string error;
  double speed = 1;
  if (const char* s = std::getenv("VUPC_SPEED"); s && *s) {
    const auto value = pc::SpeedSetting(s, &error);
    if (!value) RefuseSetting(error);
    speed = *value;
  }
  const auto output = console::ParseOutputSetting(std::getenv("VUPC_CONSOLE_OUTPUT"), &error);
  if (!output) RefuseSetting(error);
  const VtColors colors = console::ColorsFrom([](const char* name) { return std::getenv(name); }, &error);
  if (!error.empty()) RefuseSetting(error);
  return std::make_unique<ConsoleHost>(speed, *output, colors, std::move(vtFrames));
}

}  // namespace hosts

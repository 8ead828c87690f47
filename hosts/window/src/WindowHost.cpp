// The window's own thread (the presenter) owns everything of SDL: it opens the
// window, turns events into keys, modifier keys and the mouse, and draws the
// PC's display whenever it or the blink phase changes. The program's thread
// only queues for input and sleeps, and never calls SDL: the presenter looks
// at the frame rate while the program runs and sleeps until the next blink,
// event or end of a wait while it does not.
#include "hosts/window/WindowHost.h"

#include <SDL2/SDL.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>

#include "adapter/ExitStatus.h"
#include "hosts/common/InputQueue.h"
#include "hosts/common/SignalFreeThread.h"
#include "hosts/window/KeyMap.h"
#include "hosts/window/Picture.h"
#include "pc/LocalTime.h"
#include "pc/PC.h"
#include "pc/SettingValue.h"
#include "pictures/raster/Pointer.h"
#include "pictures/raster/Renderer.h"

namespace hosts {

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& message, int status) {
  std::fflush(stdout);
  const std::string line = "VUPC: " + message + "\n";
  (void)!::write(STDERR_FILENO, line.data(), line.size());
  std::_Exit(status);
}

bool HaveDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

// Whether SDL's video driver shows windows on a screen. Where the display
// named cannot be opened SDL may fall back on a driver that draws nowhere
// (offscreen, dummy): the program would run for ever with no window.
bool ShowsOnAScreen(const char* driver) {
  if (driver == nullptr) return false;
  for (const char* real : {"x11", "wayland", "kmsdrm"}) {
    if (SDL_strcasecmp(driver, real) == 0) return true;
  }
  return false;
}

// The video drivers for the displays the environment names ("x11,wayland"),
// or empty when SDL_VIDEODRIVER names the user's own.
std::string DisplayDrivers() {
  const auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  if (set("SDL_VIDEODRIVER")) return "";
  std::string drivers = set("DISPLAY") ? "x11" : "";
  if (set("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
  return drivers;
}

std::string ProgramName() {
  char buf[64] = {};
  std::FILE* f = std::fopen("/proc/self/comm", "r");
  if (f) {
    if (std::fgets(buf, sizeof buf, f)) buf[std::strcspn(buf, "\n")] = 0;
    std::fclose(f);
  }
  return buf[0] ? buf : "VUSCREEN";
}

constexpr std::uint64_t kNever = ~std::uint64_t{0};
constexpr std::uint64_t kFrameUs = 16'000;  // how often a running program's screen is looked at

// What the program's thread is doing.
enum class Activity { Running, Reading, Waiting };

// "VUDEMO - VGA, mode 3, 80x25": the program and the machine it runs on.
std::string Title(const std::string& program, const pc::Display& d) {
  std::string adapter = pc::Name(d.adapter);
  for (char& c : adapter) c = static_cast<char>(c - 'a' + 'A');
  char title[160];
  std::snprintf(title, sizeof title, "%s - %s, mode %u, %ux%u", program.c_str(), adapter.c_str(), unsigned{d.mode},
                unsigned{d.cols}, unsigned{d.rows});
  return title;
}

class WindowHost;

// A closed window ends the program as Ctrl+C in a terminal does: by SIGINT,
// which the program may catch. A window can close where Ctrl+C would be
// ignored (a program started in the background), so there it ends with the
// status a shell gives for SIGINT all the same.
void EndAsInterrupted() {
  struct sigaction current {};
  ::sigaction(SIGINT, nullptr, &current);
  if (current.sa_handler != SIG_IGN) {
    ::kill(::getpid(), SIGINT);
    return;
  }
  std::fflush(stdout);
  std::_Exit(adapter::kExitInterrupted);
}

// The host whose window is open, closed by an exit handler: one registered
// after the display libraries' own (which run first otherwise and leave SDL
// nothing to close with).
std::atomic<WindowHost*>& OpenWindow() {
  static std::atomic<WindowHost*> host{nullptr};
  return host;
}
void CloseAtExit();

class WindowHost final : public pc::Host {
 public:
  explicit WindowHost(WindowOptions options) : options_(std::move(options)), program_(ProgramName()) {}
  ~WindowHost() override { Shutdown(); }

  void Shutdown() {
    WindowHost* self = this;
    OpenWindow().compare_exchange_strong(self, nullptr);
    if (!presenter_.joinable()) return;
    // Only the display library ends the process from the presenter: its
    // connection to the display broke. The program's thread may be in the
    // middle of anything, so nothing is torn down; it is the display's
    // hang-up.
    if (presenter_.get_id() == std::this_thread::get_id()) {
      std::fflush(stdout);
      std::_Exit(adapter::kExitHangUp);
    }
    {
      // The program runs here, so the presenter sees this within a frame.
      std::lock_guard lock(mutex_);
      stopping_ = true;
      startCv_.notify_all();
    }
    presenter_.join();
  }

  void Attach(pc::PC* pc) override {
    if (!pc) {
      Shutdown();
      pc_.store(nullptr);
      return;
    }
    attachVersion_ = pc->Version();
    pc_.store(pc);
    if (!presenter_.joinable()) {
      presenter_ = SignalFreeThread([this] { Present(); });
    }
  }

  std::uint16_t ReadKey() override {
    Start();
    std::unique_lock lock(mutex_);
    activity_ = Activity::Reading;
    keysCv_.wait(lock, [&] { return input_.HasKey(); });
    activity_ = Activity::Running;
    return input_.TakeKey();
  }

  std::optional<std::uint16_t> PeekKey() override {
    Start();
    std::lock_guard lock(mutex_);
    return input_.FrontKey();
  }

  std::optional<pc::InputEvent> TakeInput() override {
    std::lock_guard lock(mutex_);
    return input_.TakeInput();
  }

  std::optional<std::uint16_t> AwaitInput() override {
    Start();
    std::unique_lock lock(mutex_);
    activity_ = Activity::Reading;
    keysCv_.wait(lock, [&] { return !input_.Empty(); });
    activity_ = Activity::Running;
    if (!input_.FrontKey()) return std::nullopt;
    return input_.TakeKey();
  }

  void Wait(std::uint32_t microseconds) override {
    Start();
    // No waiting: the program counts as running, and the presenter shows its
    // screen at the frame rate.
    if (options_.speed <= 0) return;
    const auto length = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::micro>(microseconds / options_.speed));
    {
      std::lock_guard lock(mutex_);
      activity_ = Activity::Waiting;
      waitEnd_ = Clock::now() + length;
    }
    std::this_thread::sleep_for(length);
    std::lock_guard lock(mutex_);
    activity_ = Activity::Running;
  }

  std::uint64_t Now() override { return pc::LocalMicrosSinceMidnight(); }

  [[noreturn]] void Exit(int status) override {
    Shutdown();
    std::exit(status);
  }

 private:
  // Opens the window if it is not open yet; ends the program without a
  // display.
  void Start() {
    std::unique_lock lock(mutex_);
    if (!startRequested_) {
      startRequested_ = true;
      startCv_.notify_all();
    }
    startCv_.wait(lock, [&] { return started_ || stopping_; });
  }

  void Present() {
    // Until the program shows something, asks for a key or waits, no window.
    {
      std::unique_lock lock(mutex_);
      while (!startRequested_ && !stopping_) {
        startCv_.wait_for(lock, std::chrono::milliseconds(16));
        pc::PC* pc = pc_.load();
        if (pc && pc->Version() != attachVersion_) startRequested_ = true;
      }
      if (stopping_) return;
    }
    if (!options_.error.empty()) Fail(options_.error, adapter::kExitBadSetting);
    if (!HaveDisplay()) Fail("no display for the window (DISPLAY is not set)", adapter::kExitNoTerminal);
    // The program's signals are the program's: SDL must not turn SIGINT into
    // a quit event of its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The picture goes to the display as it is (XShm on X11): a blink sends a
    // few cells, and no GPU driver (or its software stand-in) is woken.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The click that gives the window the focus is a click of the program's
    // too (SDL would drop one that comes just after the focus).
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Only the drivers of the displays named are tried (unless the user
    // names one): a wayland probe with no wayland display says so on
    // standard error.
    if (const std::string drivers = DisplayDrivers(); !drivers.empty()) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
      Fail(std::string("no display for the window: ") + SDL_GetError(), adapter::kExitNoTerminal);
    if (const char* driver = SDL_GetCurrentVideoDriver(); !ShowsOnAScreen(driver)) {
      Fail("no display for the window: SDL's video driver " + pc::QuotedSetting(driver ? driver : "") + " shows none",
           adapter::kExitNoTerminal);
    }
    pc::PC* pc = pc_.load();
    pc::Display& display = display_;
    if (pc) pc->Snapshot(display);
    raster::Blinking blinking = raster::BlinkingOf(display);
    const raster::RenderOptions& render = render_;
    const raster::FrameSize size = raster::OutputSize(display, render);
    SDL_Window* window = SDL_CreateWindow(Title(program_, display).c_str(), SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, static_cast<int>(size.width * options_.scale),
                                          static_cast<int>(size.height * options_.scale), SDL_WINDOW_RESIZABLE);
    if (!window) Fail(std::string("no display for the window: ") + SDL_GetError(), adapter::kExitNoTerminal);
    SDL_StartTextInput();
    static const bool registered = (std::atexit(CloseAtExit), true);
    (void)registered;
    OpenWindow().store(this);
    {
      std::lock_guard lock(mutex_);
      started_ = true;
      startCv_.notify_all();
    }

    const Clock::time_point epoch = Clock::now();
    const auto elapsed = [&] {
      return static_cast<std::uint64_t>(
          std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - epoch).count());
    };
    std::string title = Title(program_, display);
    std::uint64_t shownVersion = ~std::uint64_t{0};
    raster::BlinkPhase shownPhase{};
    bool whole = true;  // the window needs all of the picture again
    bool closed = false;
    for (;;) {
      // What the program does, read before its screen: whatever it changed
      // before it began to wait is in the snapshot below.
      Activity activity;
      bool inputQueued;
      Clock::time_point waitEnd;
      {
        std::lock_guard lock(mutex_);
        if (stopping_) break;
        activity = activity_;
        inputQueued = !input_.Empty();
        waitEnd = waitEnd_;
      }
      pc = pc_.load();
      if (pc) {
        const std::uint64_t version = pc->Version();
        if (version != shownVersion) {
          pc->Snapshot(display);
          blinking = raster::BlinkingOf(display);
        }
        const raster::BlinkPhase phase = raster::Visible(raster::BlinkAt(display.adapter, elapsed()), blinking);
        if (whole || version != shownVersion || !(phase == shownPhase)) {
          if (const std::string t = Title(program_, display); t != title) {
            title = t;
            SDL_SetWindowTitle(window, title.c_str());
          }
          if (Draw(window, display, render, phase, whole)) whole = false;
          shownVersion = version;
          shownPhase = phase;
        }
      }
      // A running program may change the screen at any moment: look at the
      // frame rate. One reading a key cannot until a key comes (an event), one
      // waiting not before its wait ends: until then only the blink changes.
      std::uint64_t waitUs = blinking.any() ? raster::NextVisibleBlink(display.adapter, blinking, elapsed()) : kNever;
      if (activity == Activity::Running || inputQueued) {
        waitUs = std::min(waitUs, kFrameUs);
      } else if (activity == Activity::Waiting) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(waitEnd - Clock::now()).count();
        waitUs = std::min(waitUs, left > 0 ? static_cast<std::uint64_t>(left) : kFrameUs);
      }
      SDL_Event e;
      const bool event = waitUs == kNever ? SDL_WaitEvent(&e) != 0
                                          : SDL_WaitEventTimeout(&e, static_cast<int>((waitUs + 999) / 1000)) != 0;
      if (event) {
        do {
          HandleEvent(e, whole, closed);
        } while (SDL_PollEvent(&e));
      }
      if (closed) break;
      ShowOwnPointer(!(overPicture_ && pc && pc->MouseCursorShown()));
    }
    // No SDL_Quit: SDL sends its own waiting thread wake-ups through a
    // second display connection, and one may reach the server after the
    // window is gone. Closing that connection would read the server's
    // complaint, and Xlib's answer to it is exit(1). The process ends soon
    // after this in any case.
    SDL_DestroyWindow(window);
    if (closed) EndAsInterrupted();
  }

  // The picture into the window's surface: all of it, or only the part that
  // changed since the last frame. False when the window has no surface now.
  bool Draw(SDL_Window* window, const pc::Display& display, const raster::RenderOptions& render,
            raster::BlinkPhase phase, bool whole) {
    raster::RenderFrame(display, raster::Cp437Fonts(), render, phase, image_);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->w <= 0 || surface->h <= 0) return false;
    const auto sw = static_cast<unsigned>(surface->w), sh = static_cast<unsigned>(surface->h);
    const window::Placement at = window::Fit(image_.width, image_.height, sw, sh);
    if (!(at == placed_)) whole = true;
    window::Rect rect = whole ? window::Rect{0, 0, image_.width, image_.height} : raster::Changed(shown_, image_);
    std::swap(shown_, image_);
    placed_ = at;
    if (rect.empty()) return true;
    window::ScaleRect(shown_, rect, at.scale, scaled_);
    // The scaled rectangle, clipped to the window.
    const unsigned x = at.x + rect.x * at.scale, y = at.y + rect.y * at.scale;
    if (x >= sw || y >= sh) return true;
    const unsigned w = std::min(rect.width * at.scale, sw - x), h = std::min(rect.height * at.scale, sh - y);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    auto* dest = static_cast<std::uint8_t*>(surface->pixels) + std::size_t{y} * static_cast<unsigned>(surface->pitch) +
                 std::size_t{x} * surface->format->BytesPerPixel;
    SDL_ConvertPixels(static_cast<int>(w), static_cast<int>(h), SDL_PIXELFORMAT_RGB24, scaled_.data(),
                      static_cast<int>(rect.width * at.scale * 3), surface->format->format, dest, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (whole) {
      SDL_UpdateWindowSurface(window);
    } else {
      const SDL_Rect r{static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
      SDL_UpdateWindowSurfaceRects(window, &r, 1);
    }
    return true;
  }

  void HandleEvent(const SDL_Event& e, bool& dirty, bool& closed) {
    std::vector<std::uint16_t> keys;
    switch (e.type) {
      case SDL_QUIT: closed = true; return;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: closed = true; break;
          // Keys let go in another window never come up here: nothing counts
          // as held any more, and no button as down. The locks may have
          // changed meanwhile.
          case SDL_WINDOWEVENT_FOCUS_LOST: LetGo(); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: Modifiers(SDL_GetModState()); break;
          case SDL_WINDOWEVENT_LEAVE: overPicture_ = false; break;
          default: break;
        }
        dirty = true;
        return;
      case SDL_KEYDOWN: {
        const window::KeyMods mods = window::ModsOf(e.key.keysym.mod);
        if (mods.ctrl && !mods.alt && e.key.keysym.sym == SDLK_c) {
          closed = true;  // Ctrl+C: the signal a terminal would send
          return;
        }
        HeldKey(e.key.keysym, true);
        if (mods.ctrl && e.key.keysym.scancode == SDL_SCANCODE_PAUSE) {
          Queue(pc::InputEvent::CtrlBreak());  // the PC's Ctrl+Break is Ctrl with the Pause key
          return;
        }
        if (const auto key = window::KeyForPress(e.key.keysym.sym, mods)) keys.push_back(*key);
        pressMods_ = mods;
        break;
      }
      case SDL_KEYUP: HeldKey(e.key.keysym, false); return;
      case SDL_TEXTINPUT:
        // The text of a press comes after the press: with the press's own
        // modifiers (they may be let go by the time the events are read).
        if (window::TakesText(pressMods_)) window::KeysForText(e.text.text, keys);
        break;
      case SDL_MOUSEMOTION: PointerAt(e.motion.x, e.motion.y); return;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        PointerAt(e.button.x, e.button.y);
        const auto button = ButtonOf(e.button.button);
        if (!button) return;
        const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(*button));
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        buttons_ = static_cast<std::uint8_t>(down ? buttons_ | bit : buttons_ & ~bit);
        Queue(down ? pc::InputEvent::ButtonDown(*button) : pc::InputEvent::ButtonUp(*button));
        return;
      }
      default: return;
    }
    if (keys.empty()) return;
    std::lock_guard lock(mutex_);
    for (const std::uint16_t key : keys) input_.Key(key);
    keysCv_.notify_all();
  }

  void Queue(const pc::InputEvent& e) {
    std::lock_guard lock(mutex_);
    input_.Input(e);
    keysCv_.notify_all();
  }

  // The keys held, as they are now, with the locks SDL's modifier state has on.
  void Modifiers(std::uint16_t sdlMods) {
    locks_ = window::LocksOf(sdlMods);
    Queue(pc::InputEvent::ModifierKeys(held_, locks_));
  }

  // A modifier or lock key went down or came up (repeats of a key held
  // change nothing). Alt with Print Screen is the PC's SysReq.
  void HeldKey(const SDL_Keysym& k, bool down) {
    std::uint16_t bit = window::HeldKeyOf(k.scancode);
    if (k.scancode == SDL_SCANCODE_PRINTSCREEN && (down ? (k.mod & KMOD_ALT) != 0 : (held_ & pc::held::kSysReq) != 0))
      bit = pc::held::kSysReq;
    if (bit == 0) return;
    const auto held = static_cast<std::uint16_t>(down ? held_ | bit : held_ & ~bit);
    if (held == held_ && window::LocksOf(k.mod) == locks_) return;
    held_ = held;
    Modifiers(k.mod);
  }

  void LetGo() {
    held_ = 0;
    Modifiers(SDL_GetModState());
    for (const auto b : {pc::MouseButton::Left, pc::MouseButton::Right, pc::MouseButton::Middle}) {
      if (buttons_ & (1u << static_cast<unsigned>(b))) Queue(pc::InputEvent::ButtonUp(b));
    }
    buttons_ = 0;
  }

  static std::optional<pc::MouseButton> ButtonOf(std::uint8_t sdlButton) {
    switch (sdlButton) {
      case SDL_BUTTON_LEFT: return pc::MouseButton::Left;
      case SDL_BUTTON_RIGHT: return pc::MouseButton::Right;
      case SDL_BUTTON_MIDDLE: return pc::MouseButton::Middle;
      default: return std::nullopt;
    }
  }

  // The pointer at (x, y) of the window: through the picture's place and
  // scale to its dot, and from there to the driver's screen.
  void PointerAt(std::int32_t x, std::int32_t y) {
    const std::int64_t dx = std::int64_t{x} - placed_.x, dy = std::int64_t{y} - placed_.y;
    const std::int64_t scale = placed_.scale;
    overPicture_ = dx >= 0 && dy >= 0 && dx < shown_.width * scale && dy < shown_.height * scale;
    const raster::DriverPoint at =
        raster::DriverPointAt(display_, render_, dx < 0 ? -1 : dx / scale, dy < 0 ? -1 : dy / scale);
    if (pointer_ == at) return;
    pointer_ = at;
    Queue(pc::InputEvent::PointerAt(at.x, at.y));
  }

  // The system's pointer goes while the driver's cursor shows over the picture.
  void ShowOwnPointer(bool show) {
    if (show == ownPointerShown_) return;
    ownPointerShown_ = show;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
  }

  const WindowOptions options_;
  const std::string program_;
  std::atomic<pc::PC*> pc_{nullptr};
  std::uint64_t attachVersion_ = 0;
  std::thread presenter_;
  std::mutex mutex_;
  std::condition_variable startCv_, keysCv_;
  InputQueue input_;
  bool startRequested_ = false, started_ = false, stopping_ = false;
  Activity activity_ = Activity::Running;
  Clock::time_point waitEnd_{};  // while Waiting
  // The presenter thread's own.
  window::KeyMods pressMods_{};
  pc::Display display_;
  const raster::RenderOptions render_{.scale = 1, .aspect43 = options_.aspect43};
  std::uint16_t held_ = 0;  // pc::held:: keys down
  std::uint8_t locks_ = 0;
  std::uint8_t buttons_ = 0;  // bit 0 left, 1 right, 2 middle
  std::optional<raster::DriverPoint> pointer_;
  bool overPicture_ = false, ownPointerShown_ = true;
  raster::Image image_, shown_;
  std::vector<std::uint8_t> scaled_;
  window::Placement placed_{};
};

void CloseAtExit() {
  if (WindowHost* host = OpenWindow().exchange(nullptr)) host->Shutdown();
}

}  // namespace

std::unique_ptr<pc::Host> MakeWindowHost(WindowOptions options) {
  return std::make_unique<WindowHost>(std::move(options));
}

}  // namespace hosts

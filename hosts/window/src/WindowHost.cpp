// SPDX-License-Identifier: MIT
// The window's own thread (the presenter) owns everything of SDL: it opens the
// window, turns events into keys, modifier keys and the mouse, and draws the
// PC's display whenever it or the blink phase changes. The program's thread
// only queues for input and sleeps, and never calls SDL: the presenter looks
// at the frame rate while the program runs and sleeps until the next blink,
// event or end of a wait while it does not. The window's own keys never reach
// the program: Alt+Enter (fullscreen), Ctrl+F5 (a screenshot), Ctrl+Shift+V
// (paste), and Esc while a selection shows.
#include "hosts/window/WindowHost.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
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
#include "pictures/png/Png.h"
#include "pictures/raster/Pointer.h"
#include "pictures/raster/Renderer.h"
#include "pictures/text/CellText.h"

#if defined(VU_WINDOW_X11)
#include <SDL2/SDL_syswm.h>
#endif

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

// How long the title bar says where a screenshot went.
constexpr auto kNoticeTime = std::chrono::seconds(2);

// Writes `png` into `dir` as the first free "<stem>-NNNN<suffix>.png",
// created exclusively so that no file is ever overwritten (not even one that
// appears meanwhile). The path written, or an empty one with `error` set.
std::filesystem::path WriteNumbered(const std::filesystem::path& dir, const std::string& stem, const char* suffix,
                                    const std::vector<std::uint8_t>& png, std::string& error) {
  for (unsigned n = 1; n <= 9999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "-%04u%s.png", n, suffix);
    const std::filesystem::path path = dir / (stem + name);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      error = path.string() + ": " + std::strerror(errno);
      return {};
    }
    std::size_t done = 0;
    while (done < png.size()) {
      const ssize_t wrote = ::write(fd, png.data() + done, png.size() - done);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) break;
      done += static_cast<std::size_t>(wrote);
    }
    if (::close(fd) != 0 || done != png.size()) {
      error = path.string() + ": " + std::strerror(errno);
      ::unlink(path.c_str());
      return {};
    }
    return path;
  }
  error = "no free name in " + dir.string();
  return {};
}

// Whether a window manager is there to make the window fullscreen. On X11
// one that can says so on the root window (_NET_SUPPORTING_WM_CHECK); SDL
// asks for fullscreen through it, and without it nothing would happen.
bool WindowManagerDoesFullscreen(SDL_Window* window) {
#if defined(VU_WINDOW_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* x = info.info.x11.display;
  const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == 0) return false;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const bool has = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, AnyPropertyType, &type, &format,
                                      &items, &after, &data) == 0 &&
                   items > 0;
  if (data) XFree(data);
  return has;
#else
  (void)window;
  return true;
#endif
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
    SDL_Window* window =
        SDL_CreateWindow(Title(program_, display).c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                         static_cast<int>(size.width * options_.scale), static_cast<int>(size.height * options_.scale),
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) Fail(std::string("no display for the window: ") + SDL_GetError(), adapter::kExitNoTerminal);
    window_ = window;
    // On a display of more than one pixel to a point the scale counts in
    // pixels: scale 2 on a 2x display is dot for dot.
    int points = 0, pixels = 0, ignored = 0;
    SDL_GetWindowSize(window, &points, &ignored);
    SDL_GetWindowSizeInPixels(window, &pixels, &ignored);
    if (points > 0 && pixels > points) {
      const double ratio = static_cast<double>(pixels) / points;
      SDL_SetWindowSize(window, static_cast<int>(size.width * options_.scale / ratio + 0.5),
                        static_cast<int>(size.height * options_.scale / ratio + 0.5));
    }
    // Smaller than this nobody reads a cell (the picture scales down to fit).
    SDL_SetWindowMinimumSize(window, static_cast<int>(std::max(1u, size.width / 4)),
                             static_cast<int>(std::max(1u, size.height / 4)));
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
        if (whole || redraw_ || version != shownVersion || !(phase == shownPhase)) {
          if (Draw(window, display, render, phase, whole)) whole = false;
          redraw_ = false;
          shownVersion = version;
          shownPhase = phase;
          phase_ = phase;
        }
      }
      const bool noticeShown = Clock::now() < noticeUntil_;
      if (const std::string t = noticeShown ? notice_ : Title(program_, display); t != title) {
        title = t;
        SDL_SetWindowTitle(window, title.c_str());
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
      if (noticeShown) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(noticeUntil_ - Clock::now()).count();
        waitUs = std::min(waitUs, static_cast<std::uint64_t>(std::max<std::int64_t>(left, 1000)));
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
      ProgramUsesMouse();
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
    if (selection_) window::InvertCells(image_, display, render, *selection_);
    // The surface has the drawable's pixels, which a HiDPI display has more
    // of than the window has points (and events count in points).
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->w <= 0 || surface->h <= 0) return false;
    const auto sw = static_cast<unsigned>(surface->w), sh = static_cast<unsigned>(surface->h);
    int pw = 0, ph = 0;
    SDL_GetWindowSize(window, &pw, &ph);
    pixelsPerPoint_ = pw > 0 ? static_cast<double>(sw) / pw : 1.0;
    const window::Placement at = window::Fit(image_.width, image_.height, sw, sh);
    if (!(at == placed_) || at.scale == 0) whole = true;
    window::Rect rect = whole ? window::Rect{0, 0, image_.width, image_.height} : raster::Changed(shown_, image_);
    std::swap(shown_, image_);
    placed_ = at;
    if (rect.empty()) return true;
    // The scaled rectangle, clipped to the window.
    unsigned x = at.x, y = at.y, rowDots = at.width, rows = at.height;
    if (at.scale == 0) {
      window::ScaleTo(shown_, at.width, at.height, scaled_);
    } else {
      window::ScaleRect(shown_, rect, at.scale, scaled_);
      x += rect.x * at.scale, y += rect.y * at.scale;
      rowDots = rect.width * at.scale, rows = rect.height * at.scale;
    }
    if (x >= sw || y >= sh || scaled_.size() < std::size_t{rowDots} * rows * 3) return true;
    const unsigned w = std::min(rowDots, sw - x), h = std::min(rows, sh - y);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    auto* dest = static_cast<std::uint8_t*>(surface->pixels) + std::size_t{y} * static_cast<unsigned>(surface->pitch) +
                 std::size_t{x} * surface->format->BytesPerPixel;
    SDL_ConvertPixels(static_cast<int>(w), static_cast<int>(h), SDL_PIXELFORMAT_RGB24, scaled_.data(),
                      static_cast<int>(rowDots * 3), surface->format->format, dest, surface->pitch);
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
        if (OwnKey(e.key.keysym.sym, mods)) {
          pressMods_ = mods;
          return;
        }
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
      case SDL_MOUSEMOTION:
        PointerAt(e.motion.x, e.motion.y);
        if (dragging_) Select(cellAtPointer_);
        return;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        PointerAt(e.button.x, e.button.y);
        const auto button = ButtonOf(e.button.button);
        if (!button) return;
        if (OwnButton(*button, e.type == SDL_MOUSEBUTTONDOWN)) return;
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

  // Whether the program uses the mouse driver: its cursor has shown. Kept
  // once seen, as a program hides the cursor while it draws, and a click
  // then is still the program's.
  bool ProgramUsesMouse() {
    pc::PC* pc = pc_.load();
    usesMouse_ = usesMouse_ || (pc && pc->MouseCursorShown());
    return usesMouse_;
  }

  // The window's own keys; true when the press was one.
  bool OwnKey(SDL_Keycode key, window::KeyMods mods) {
    if (mods.alt && !mods.ctrl && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
      ToggleFullscreen();
      return true;
    }
    if (mods.ctrl && !mods.alt && key == SDLK_F5) {
      Screenshot(mods.shift);
      return true;
    }
    if (mods.ctrl && mods.shift && !mods.alt && key == SDLK_v) {
      PasteFrom(SDL_GetClipboardText());
      return true;
    }
    if (key == SDLK_ESCAPE && selection_) {
      ClearSelection();
      return true;
    }
    return false;
  }

  // The window's own use of the buttons; true when the program is not told.
  // The left button selects cells (with Shift while the program uses the
  // mouse), the middle one pastes while the program does not.
  bool OwnButton(pc::MouseButton button, bool down) {
    const bool usesMouse = ProgramUsesMouse();
    if (button == pc::MouseButton::Middle && !usesMouse) {
      if (down) {
        char* text = SDL_HasPrimarySelectionText() ? SDL_GetPrimarySelectionText() : nullptr;
        PasteFrom(text && *text ? text : SDL_GetClipboardText());
        if (text && *text == 0) SDL_free(text);
      }
      return true;
    }
    if (button != pc::MouseButton::Left) {
      if (down && selection_) ClearSelection();
      return false;
    }
    if (down) {
      if (selection_) ClearSelection();
      const bool shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
      if (!overPicture_ || !cellAtPointer_ || (usesMouse && !shift)) return false;
      dragging_ = true;
      dragFrom_ = *cellAtPointer_;
      dragMoved_ = false;
      return true;
    }
    if (!dragging_) return false;
    dragging_ = false;
    if (selection_) {  // a drag: its text to the clipboard, the selection stays until Esc or a click
      const std::string text = CellText(display_, *selection_);
      SDL_SetClipboardText(text.c_str());
      SDL_SetPrimarySelectionText(text.c_str());
    }
    return true;
  }

  // Desktop fullscreen, as the window manager gives it. Without one that
  // can (a bare X server), the window covers its display itself, borderless.
  void ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    redraw_ = true;
    if (fullscreen_) {
      SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
      SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
      SDL_Rect bounds{};
      coveringByHand_ = !WindowManagerDoesFullscreen(window_) &&
                        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) == 0;
      if (!coveringByHand_) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
      }
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, bounds.x, bounds.y);
      SDL_SetWindowSize(window_, bounds.w, bounds.h);
      return;
    }
    if (!coveringByHand_) {
      SDL_SetWindowFullscreen(window_, 0);
      return;
    }
    coveringByHand_ = false;
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }

  void Select(const std::optional<window::Cell>& to) {
    if (!to || (!dragMoved_ && *to == dragFrom_)) return;
    dragMoved_ = true;
    const CellRect r{dragFrom_.row, dragFrom_.col, to->row, to->col};
    if (selection_ == r) return;
    selection_ = r;
    redraw_ = true;
  }

  void ClearSelection() {
    selection_.reset();
    redraw_ = true;
  }

  // The text as typed keys (SDL's string, freed here): a line's end is Enter.
  void PasteFrom(char* text) {
    if (!text) return;
    std::string typed;
    for (const char* c = text; *c; ++c) {
      if (*c == '\r' && c[1] == '\n') continue;
      typed += *c == '\n' ? '\r' : *c;
    }
    SDL_free(text);
    std::vector<std::uint16_t> keys;
    window::KeysForText(typed, keys);
    std::lock_guard lock(mutex_);
    for (const std::uint16_t key : keys) input_.Key(key);
    keysCv_.notify_all();
  }

  // The adapter's picture at scale 1, or (`asShown`) at the window's scale
  // and aspect, into VUPC_SCREENSHOTS (default the current directory).
  void Screenshot(bool asShown) {
    raster::Image picture;
    raster::RenderFrame(display_, raster::Cp437Fonts(), asShown ? render_ : raster::RenderOptions{}, phase_, picture);
    if (asShown && placed_.width > 0 && !(placed_.width == picture.width && placed_.height == picture.height)) {
      std::vector<std::uint8_t> scaled;
      window::ScaleTo(picture, placed_.width, placed_.height, scaled);
      picture.width = placed_.width;
      picture.height = placed_.height;
      picture.rgb = std::move(scaled);
    }
    const char* dir = std::getenv("VUPC_SCREENSHOTS");
    std::error_code ec;
    const std::filesystem::path where = std::filesystem::absolute(dir && *dir ? dir : ".", ec);
    std::string error;
    const std::filesystem::path written = WriteNumbered(ec ? std::filesystem::path(dir && *dir ? dir : ".") : where,
                                                        program_, asShown ? "-shown" : "", EncodePng(picture), error);
    notice_ = written.empty() ? "Screenshot not saved: " + error : "Screenshot saved: " + written.string();
    noticeUntil_ = Clock::now() + kNoticeTime;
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

  // The pointer at (x, y) of the window (in points): in the drawable's
  // pixels, through the picture's place and scale to its dot, and from there
  // to the driver's screen.
  void PointerAt(std::int32_t x, std::int32_t y) {
    const auto px = static_cast<std::int64_t>(x * pixelsPerPoint_), py = static_cast<std::int64_t>(y * pixelsPerPoint_);
    const std::int64_t dx = px - placed_.x, dy = py - placed_.y;
    overPicture_ = dx >= 0 && dy >= 0 && dx < placed_.width && dy < placed_.height;
    const std::int64_t dotX = window::DotAt(dx, placed_.width, shown_.width);
    const std::int64_t dotY = window::DotAt(dy, placed_.height, shown_.height);
    cellAtPointer_ = window::CellAt(display_, render_, dotX, dotY);
    const raster::DriverPoint at = raster::DriverPointAt(display_, render_, dotX, dotY);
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
  raster::BlinkPhase phase_{};  // of the picture shown
  SDL_Window* window_ = nullptr;
  double pixelsPerPoint_ = 1;
  bool fullscreen_ = false, coveringByHand_ = false;
  SDL_Rect windowed_{};  // where the window was before fullscreen
  bool redraw_ = false;  // the selection changed
  std::optional<window::Cell> cellAtPointer_;
  std::optional<CellRect> selection_;
  bool dragging_ = false, dragMoved_ = false;
  bool usesMouse_ = false;
  window::Cell dragFrom_{};
  std::string notice_;  // the title for a moment: where a screenshot went
  Clock::time_point noticeUntil_{};
};

void CloseAtExit() {
  if (WindowHost* host = OpenWindow().exchange(nullptr)) host->Shutdown();
}

}  // namespace

std::unique_ptr<pc::Host> MakeWindowHost(WindowOptions options) {
  return std::make_unique<WindowHost>(std::move(options));
}

}  // namespace hosts

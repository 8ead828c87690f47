// SPDX-License-Identifier: MIT
// A private X server (Xvfb) for window tests, and what a person would do with
// it: find a window by its title, look at it (XGetImage), type and use the
// mouse (XTest), look at the pointer (XFixes).
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "pictures/raster/Renderer.h"

namespace window_test {

using Clock = std::chrono::steady_clock;

inline bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t at = 0; at <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', at), dirs.size());
    if (::access((dirs.substr(at, end - at) + "/" + program).c_str(), X_OK) == 0) return true;
    at = end + 1;
  }
  return false;
}

// Xvfb on a display number it picks itself (-displayfd), stopped at the end.
class Xvfb {
 public:
  Xvfb() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1200x24", "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (::poll(&p, 1, 10'000) > 0) {
      char c;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
    if (!name_.empty()) display_ = XOpenDisplay(name_.c_str());
    // Windows come and go under our feet (SDL makes and drops some of its
    // own): a request about one that is gone is no failure of the test.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~Xvfb() {
    if (display_) XCloseDisplay(display_);
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  bool ok() const { return display_ != nullptr; }
  const std::string& name() const { return name_; }
  Display* display() const { return display_; }

  // The top-level window whose title starts with `prefix`, waiting for it up
  // to `timeout`.
  std::optional<Window> FindWindow(const std::string& prefix, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
      Window root = DefaultRootWindow(display_), parent, *children = nullptr;
      unsigned count = 0;
      std::optional<Window> found;
      if (XQueryTree(display_, root, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
          char* name = nullptr;
          if (XFetchName(display_, children[i], &name) && name) {
            if (std::string(name).rfind(prefix, 0) == 0) found = children[i];
            XFree(name);
          }
        }
        if (children) XFree(children);
      }
      if (found) return found;
      ::usleep(20'000);
    }
    return std::nullopt;
  }

  std::string Title(Window w) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(display_, w, &name) && name) {
      title = name;
      XFree(name);
    }
    return title;
  }

  // What the window shows, as the X server has it.
  hosts::raster::Image Capture(Window w) {
    hosts::raster::Image image;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display_, w, &a) || a.map_state != IsViewable) return image;
    XImage* x = XGetImage(display_, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes,
                          ZPixmap);
    if (!x) return image;
    image.width = static_cast<unsigned>(a.width);
    image.height = static_cast<unsigned>(a.height);
    image.rgb.resize(std::size_t{image.width} * image.height * 3);
    const auto shift = [](unsigned long mask) {
      int s = 0;
      while (mask && !(mask & 1)) mask >>= 1, ++s;
      return s;
    };
    const int rs = shift(x->red_mask), gs = shift(x->green_mask), bs = shift(x->blue_mask);
    std::size_t i = 0;
    for (int y = 0; y < a.height; ++y) {
      for (int xx = 0; xx < a.width; ++xx) {
        const unsigned long p = XGetPixel(x, xx, y);
        image.rgb[i++] = static_cast<std::uint8_t>(p >> rs);
        image.rgb[i++] = static_cast<std::uint8_t>(p >> gs);
        image.rgb[i++] = static_cast<std::uint8_t>(p >> bs);
      }
    }
    XDestroyImage(x);
    return image;
  }

  // A key pressed and let go, with modifier keys held around it.
  void Press(KeySym key, std::vector<KeySym> held = {}) {
    for (KeySym m : held) XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, m), True, 0);
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), True, 0);
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), False, 0);
    for (auto m = held.rbegin(); m != held.rend(); ++m) {
      XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, *m), False, 0);
    }
    XFlush(display_);
  }

  // A key held down, or let go.
  void Key(KeySym key, bool down) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), down ? True : False, 0);
    XFlush(display_);
  }

  // The pointer to (x, y) of the window's inside.
  void MoveTo(Window w, int x, int y) {
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(display_, w, DefaultRootWindow(display_), x, y, &rx, &ry, &child);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), rx, ry, 0);
    XFlush(display_);
  }

  // Mouse button `button` (1 left, 2 middle, 3 right) down or up.
  void Button(unsigned button, bool down) {
    XTestFakeButtonEvent(display_, button, down ? True : False, 0);
    XFlush(display_);
  }
  void Click(Window w, int x, int y, unsigned button = 1) {
    MoveTo(w, x, y);
    Button(button, true);
    Button(button, false);
  }

  // The keyboard given to no window, as when a person turns to another one.
  void FocusElsewhere() {
    XSetInputFocus(display_, None, RevertToNone, CurrentTime);
    XFlush(display_);
  }
  void Focus(Window w) {
    XSetInputFocus(display_, w, RevertToNone, CurrentTime);
    XFlush(display_);
  }

  // Whether the pointer shows anything where it is (a hidden one is a
  // cursor with no dot of its own).
  bool PointerVisible() {
    XFixesCursorImage* image = XFixesGetCursorImage(display_);
    if (!image) return true;
    bool visible = false;
    for (std::size_t i = 0; i < std::size_t{image->width} * image->height && !visible; ++i) {
      visible = (image->pixels[i] >> 24) != 0;
    }
    XFree(image);
    return visible;
  }

  // The window made this size, as a person dragging its corner does (there
  // is no window manager to ask); moved to the top left, so that all of it
  // stays on the screen, where XGetImage can read it.
  void Resize(Window w, unsigned width, unsigned height) {
    XMoveResizeWindow(display_, w, 0, 0, width, height);
    XFlush(display_);
  }

  // What a window manager sends when the person closes the window.
  void Close(Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, w, False, NoEventMask, &e);
    XFlush(display_);
  }

 private:
  pid_t pid_ = -1;
  std::string name_;
  Display* display_ = nullptr;
};

// A program started with extra environment, its status collected at the end.
class Child {
 public:
  // `out`: where standard output goes (default: nowhere).
  Child(const std::string& program, const std::vector<std::string>& env, const std::string& out = "/dev/null",
        const char* argument = nullptr) {
    pid_ = ::fork();
    if (pid_ == 0) {
      // Ctrl+C's signal as a shell's foreground job has it, whatever the
      // test runner was started with.
      ::signal(SIGINT, SIG_DFL);
      for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
      const int null = ::open("/dev/null", O_RDONLY);
      const int output = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(null, 0);
      ::dup2(output, 1);
      ::execl(program.c_str(), program.c_str(), argument, static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~Child() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  // The raw wait status once the program ended within `timeout`.
  std::optional<int> Wait(std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (!status_ && Clock::now() < end) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
      else ::usleep(10'000);
    }
    return status_;
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

}  // namespace window_test

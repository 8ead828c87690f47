// A pty whose far side is a terminal emulator (libvterm): what the host
// writes is shown on it, and its answers to questions go back, as a real
// terminal's do. It can also be a terminal that knows no REP, or one that
// answers nothing.
#pragma once

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "VirtualTerminal.h"

namespace hosts::testing {

class TerminalPty {
 public:
  struct Kind {
    bool answers = true;         // sends the emulator's answers back
    bool repeat = true;          // takes REP; without, REP is dropped as such terminals do
    bool altScreen = true;       // has an alternate screen
    bool kittyKeyboard = false;  // answers the kitty keyboard protocol's query (CSI ? u) with its flags
  };

  explicit TerminalPty(Kind kind, int rows = 25, int cols = 80) : kind_(kind), vt_(rows, cols, kind.altScreen) {
    winsize ws{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
    ::openpty(&master_, &slave_, nullptr, nullptr, &ws);
    ::tcgetattr(slave_, &initial_);
    reader_ = std::thread([this] { Read(); });
  }
  ~TerminalPty() {
    stop_.store(true);
    reader_.join();
    ::close(master_);
    ::close(slave_);
  }
  TerminalPty(const TerminalPty&) = delete;
  TerminalPty& operator=(const TerminalPty&) = delete;

  int slave() const { return slave_; }
  // Types (or answers) `bytes` as the terminal's keyboard would.
  void Send(std::string_view bytes) { (void)!::write(master_, bytes.data(), bytes.size()); }

  // Everything the host wrote, as written.
  std::string output() {
    std::lock_guard lock(mutex_);
    return wire_;
  }
  // Whether the pty's modes are as it was opened with (the host has not set
  // it up, or has given it back).
  bool InitialModes() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return t.c_lflag == initial_.c_lflag && t.c_iflag == initial_.c_iflag && t.c_oflag == initial_.c_oflag;
  }
  // Waits (with a deadline) until the host has written `needle`.
  bool WaitForOutput(std::string_view needle, int ms = 10'000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (output().find(needle) == std::string::npos) {
      if (std::chrono::steady_clock::now() > end) return false;
      pollfd none{-1, 0, 0};
      ::poll(&none, 0, 5);
    }
    return true;
  }
  // Looks at the terminal under the lock.
  template <typename F>
  auto With(F&& f) {
    std::lock_guard lock(mutex_);
    return f(vt_);
  }
  // Waits (with a deadline) until `done(terminal)` holds; false if it never does.
  bool WaitUntil(const std::function<bool(VirtualTerminal&)>& done, int ms = 10'000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      if (With([&](VirtualTerminal& vt) { return done(vt); })) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      pollfd none{-1, 0, 0};
      ::poll(&none, 0, 5);
    }
  }

 private:
  void Read() {
    char buf[4096];
    while (!stop_.load()) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) continue;
      std::string answers;
      {
        std::lock_guard lock(mutex_);
        wire_.append(buf, static_cast<std::size_t>(n));
        pending_.append(buf, static_cast<std::size_t>(n));
        vt_.Feed(TakeShown());
        answers = vt_.TakeAnswers();
        // The emulator knows nothing of the kitty protocol: its answer to
        // the query, with the flags pushed now.
        for (std::size_t at; kind_.kittyKeyboard && (at = wire_.find("\x1b[?u", asked_)) != std::string::npos;) {
          asked_ = at + 1;
          answers += "\x1b[?0u";
        }
      }
      if (kind_.answers && !answers.empty()) Send(answers);
    }
  }
  // The bytes of pending_ the emulator is to see: all, or for a terminal
  // without REP all but the REPs (a REP cut off at the end waits).
  std::string TakeShown() {
    if (kind_.repeat) return std::exchange(pending_, {});
    std::string shown;
    std::size_t i = 0;
    while (i < pending_.size()) {
      if (pending_[i] != '\x1b') {
        shown += pending_[i++];
        continue;
      }
      std::size_t j = i + 1;
      if (j < pending_.size() && pending_[j] == '[') {
        ++j;
        while (j < pending_.size() && pending_[j] >= '0' && pending_[j] <= '9') ++j;
        if (j == pending_.size()) break;  // wait for the rest
        if (pending_[j] == 'b') {
          i = j + 1;  // dropped
          continue;
        }
      } else if (j == pending_.size()) {
        break;
      }
      shown += pending_[i++];
    }
    pending_.erase(0, i);
    return shown;
  }

  Kind kind_;
  int master_ = -1, slave_ = -1;
  termios initial_{};
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  VirtualTerminal vt_;
  std::string wire_, pending_;
  std::size_t asked_ = 0;  // where the next kitty query is looked for
};

}  // namespace hosts::testing

// SPDX-License-Identifier: MIT
// A pty whose far side is a terminal emulator (libvterm): what the host
// writes is shown on it, and its answers to questions go back, as a real
// terminal's do. It can also be a terminal that knows no REP, or one that
// answers nothing, or xterm's keyboard as it sends Alt (Meta) with a key.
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
    // Knows xterm's mode 1036 (Meta sends ESC), off at first: Alt+letter is
    // the letter with its high bit set until the mode is on (TypeAlt).
    bool metaMode = false;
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

  // Alt with `letter` as this terminal sends it: ESC and the letter while
  // Meta sends ESC, else (xterm's default) the letter plus 80h, in UTF-8.
  void TypeAlt(char letter) {
    const auto high = static_cast<unsigned char>(letter | 0x80);
    if (metaSendsEscape()) Send(std::string("\x1b") + letter);
    else Send(std::string{static_cast<char>(0xC0 | high >> 6), static_cast<char>(0x80 | (high & 0x3F))});
  }
  // Whether Meta sends ESC now (mode 1036 as the host left it).
  bool metaSendsEscape() {
    std::lock_guard lock(mutex_);
    return metaOn_;
  }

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
        if (kind_.metaMode) Meta(answers);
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
  // Mode 1036 as the host sets and resets it, and DECRQM's answer for it
  // instead of the emulator's "not known".
  void Meta(std::string& answers) {
    for (std::size_t at; (at = wire_.find("\x1b[?1036", metaSeen_)) != std::string::npos && at + 7 < wire_.size();) {
      metaSeen_ = at + 1;
      const char how = wire_[at + 7];
      if (how == 'h' || how == 'l') metaOn_ = how == 'h';
    }
    const std::string unknown = "\x1b[?1036;0$y";
    if (const std::size_t at = answers.find(unknown); at != std::string::npos)
      answers.replace(at, unknown.size(), metaOn_ ? "\x1b[?1036;1$y" : "\x1b[?1036;2$y");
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
  std::size_t asked_ = 0;     // where the next kitty query is looked for
  std::size_t metaSeen_ = 0;  // where the next mode 1036 change is looked for
  bool metaOn_ = false;
};

}  // namespace hosts::testing

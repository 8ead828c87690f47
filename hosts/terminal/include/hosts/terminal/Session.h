// SPDX-License-Identifier: MIT
// The terminal while a program shows itself on it: raw input, the alternate
// screen, and the promise to give the terminal back as it was, whatever ends
// the program (normal end, a terminating signal, a crash) and while it is
// stopped (Ctrl-Z). Takes file descriptors, so a test can drive it over a pty.
//
// One session at a time owns the process's signal handlers; the restore done
// in a signal handler only writes precomputed bytes and calls tcsetattr.
#pragma once

#include <string>
#include <string_view>

namespace hosts::term {

// What the terminal reports besides keys, turned on as the program comes to
// need it; turned off while still on the alternate screen, whose keyboard
// protocol state some terminals keep apart.
struct TerminalReporting {
  // 0: none; 1000: buttons and the wheel, 1002: and drags, 1003: all motion
  // (as SGR reports, 1006)
  int mouse = 0;
  int keyboardFlags = 0;    // the kitty keyboard protocol's flags pushed (0: not pushed)
  bool metaEscape = false;  // Meta (Alt) sends ESC before the key (xterm's mode 1036), which was off
  friend bool operator==(const TerminalReporting&, const TerminalReporting&) = default;
};

class Session {
 public:
  Session() = default;
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  struct Options {
    int inFd = 0;
    int outFd = 1;
    bool handleSignals = true;  // install the handlers (a program); off in tests that share a process
    // The DECSCUSR style (0-6) to put back on restore: the user's, when the
    // host changes the cursor's style; -1: the host leaves the style alone.
    int cursorStyle = -1;
  };

  // Both descriptors must be terminals; otherwise returns false with `error`
  // saying which is not. Saves the terminal's modes, then switches to raw input
  // (signal keys stay signals), the alternate screen and bracketed paste.
  bool Start(const Options& options, std::string& error);
  // Gives the terminal back: modes, colours, cursor, its size, main screen.
  // The screen left is cleared in the terminal's default colours first: that
  // is what a terminal without an alternate screen (GNU screen by default)
  // keeps showing, and the shell writes on. Idempotent.
  void Restore();
  bool started() const { return started_; }

  // The cursor style to put back on restore, once the terminal has told it.
  void SetCursorStyle(int style);

  // What the terminal reports besides keys (Reporting above): on at once
  // and again after every continue, off in every restore.
  using Reporting = TerminalReporting;
  void SetReporting(const Reporting& reporting);
  const Reporting& reporting() const { return reporting_; }

  // The terminal was asked to change its size: every restore gives it this
  // one back (rows 0: none).
  void GiveSizeBack(int rows, int cols);

  // Writes all of `bytes`; false when the terminal is gone.
  bool Write(std::string_view bytes);
  // The terminal's size; false when it cannot be asked.
  bool Size(int& rows, int& cols) const;

  // Readable after a signal the presenter must act on (resize, continue).
  int wakeFd() const { return wake_[0]; }
  void DrainWake();
  // Whether the terminal was resized, or given back to us after a stop, since
  // last asked.
  bool TakeResized();
  bool TakeContinued();

  // The bytes that set the terminal up and give it back, for tests.
  static std::string SetupBytes(const TerminalReporting& reporting = {});
  static std::string RestoreBytes(int cursorStyle = -1, const TerminalReporting& reporting = {}, int rows = 0,
                                  int cols = 0);

 private:
  // The bytes a signal's restore and a continue write, from the state now.
  void UpdateSignalBytes();

  Options options_{};
  Reporting reporting_{};
  int sizeRows_ = 0, sizeCols_ = 0;  // GiveSizeBack
  bool started_ = false;
  int wake_[2] = {-1, -1};
};

}  // namespace hosts::term

// SPDX-License-Identifier: MIT
#include "hosts/terminal/Session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "SelfPipe.h"
#include "ThreadToken.h"

namespace hosts::term {

namespace {

constexpr char kSetup[] =
    "\x1b[?1049h"  // alternate screen (saves the cursor)
    "\x1b[?2004h"  // bracketed paste
    "\x1b[?25l";   // no cursor until a frame places it
// The set-up without entering the alternate screen, for a terminal that never
// got the restore that left it (entering again would save our cursor state
// over the user's).
constexpr std::size_t kEnterScreenSize = 8;
static_assert(kSetup[kEnterScreenSize - 1] == 'h' && kSetup[kEnterScreenSize] == '\x1b');
// CAN first: it ends any control sequence a frame was cut off in.
constexpr char kRestoreHead[] =
    "\x18\x1b[0m"    // colours and attributes
    "\x1b[r"         // no scroll region
    "\x1b[H\x1b[2J"  // cleared in the default colours (seen only without an alternate screen)
    "\x1b(B"         // ASCII in G0 (a frame may end in the DEC special graphics)
    "\x1b[?2004l";
constexpr char kRestoreTail[] =
    "\x1b[?25h"     // cursor visible
    "\x1b[?1049l";  // main screen, cursor where it was

constexpr int kTerminating[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashes[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kMaxSignal = 65;

// What the signal handlers need, written before they are installed and only
// read by them. Constant-initialised, so it exists before any constructor runs.
struct SignalState {
  int inFd = -1;
  int outFd = -1;
  // The output terminal opened once more, non-blocking: the signal path
  // writes through it, so a terminal that is not reading cannot hold up the
  // end of the process (-1: none; the path sets outFd non-blocking instead).
  int signalOutFd = -1;
  bool outIsOtherTerminal = false;  // standard output on another terminal than standard input
  std::atomic<int> wakeFd{-1};      // changes while a handler may run on another thread
  termios saved{};
  termios raw{};
  termios savedOut{};  // the output terminal's, when it is another one
  termios rawOut{};
  char restore[160] = {};
  std::size_t restoreSize = 0;
  char setup[96] = {};  // what a continue writes: kSetup and the reporting turned on
  std::size_t setupSize = 0;
  std::atomic<bool> wanted{false};        // a session is started (we own the terminal's modes)
  std::atomic<bool> active{false};        // the terminal is in our modes now
  std::atomic<bool> restoreShown{false};  // the last restore reached the terminal whole
  std::atomic<ThreadToken> restorer{0};   // the thread giving the terminal back now (0: none)
  std::atomic<ThreadToken> writer{0};     // the thread inside a write of a frame now (0: none)
  std::atomic<bool> resized{false};
  std::atomic<bool> continued{false};
  struct sigaction previous[kMaxSignal] = {};
  bool installed[kMaxSignal] = {};
};
constinit SignalState g_state;

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// How long the signal path may spend on the restore bytes of a terminal that
// does not read them.
constexpr int kSignalWriteBoundMs = 250;

// All of `data`, waiting on a non-blocking terminal; false when it fails
// (hung up).
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 100);
        continue;
      }
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::int64_t MonotonicMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

// Async-signal-safe: as much of `data` as the terminal takes within the
// bound, never blocking; whether it took all of it.
bool WriteBounded(const char* data, std::size_t size) {
  int fd = g_state.signalOutFd;
  int flags = -1;
  if (fd < 0) {
    fd = g_state.outFd;
    flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  }
  const std::int64_t end = MonotonicMs() + kSignalWriteBoundMs;
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno != EINTR && errno != EAGAIN) break;
    const std::int64_t left = end - MonotonicMs();
    if (left <= 0) break;
    pollfd p{fd, POLLOUT, 0};
    ::poll(&p, 1, static_cast<int>(left));
  }
  // The file description is shared with the shell: put its flags back.
  if (flags >= 0 && (flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, flags);
  return size == 0;
}

// Async-signal-safe: waits, within a bound, until no thread is giving the
// terminal back; false when one still is.
bool AwaitRestore() {
  const std::int64_t end = MonotonicMs() + 4 * kSignalWriteBoundMs;
  while (g_state.restorer.load() != 0) {
    if (MonotonicMs() >= end) return false;
    timespec ms{0, 1'000'000};
    ::nanosleep(&ms, nullptr);
  }
  return true;
}

// Async-signal-safe when `fromSignal`: the terminal as it was before the
// session. Unread input is discarded, so that the rest of a paste never
// reaches the shell. The signal path neither blocks nor waits for output to
// drain, and discards the output the terminal has not taken yet (a frame a
// terminal that stopped reading holds up), so the restore is what it reads
// next; the normal path writes everything.
//
// A signal that comes while another thread restores waits for that restore
// before its own ending (or stop) goes on; one that interrupts a restore on
// its own thread does all of it again, as the one it cut short cannot finish.
void RestoreTerminal(bool fromSignal) {
  const int saved = errno;
  const ThreadToken self = CurrentThreadToken();
  ThreadToken owner = 0;
  const bool claimed = g_state.restorer.compare_exchange_strong(owner, self);
  if (!claimed && owner != self && AwaitRestore()) {
    errno = saved;
    return;
  }
  if (g_state.active.load()) {
    if (fromSignal) {
      // A frame being written on another thread finishes its one
      // non-blocking write first; none starts now that a restore is claimed.
      const std::int64_t end = MonotonicMs() + kSignalWriteBoundMs;
      for (ThreadToken w = g_state.writer.load(); w != 0 && w != self && MonotonicMs() < end;
           w = g_state.writer.load()) {
        timespec ms{0, 1'000'000};
        ::nanosleep(&ms, nullptr);
      }
      ::tcflush(g_state.outFd, TCOFLUSH);
      g_state.restoreShown.store(WriteBounded(g_state.restore, g_state.restoreSize));
      ::tcflush(g_state.inFd, TCIFLUSH);
      ::tcsetattr(g_state.inFd, TCSANOW, &g_state.saved);
      if (g_state.outIsOtherTerminal) ::tcsetattr(g_state.outFd, TCSANOW, &g_state.savedOut);
    } else {
      WriteAll(g_state.outFd, g_state.restore, g_state.restoreSize);
      ::tcsetattr(g_state.inFd, TCSAFLUSH, &g_state.saved);
      if (g_state.outIsOtherTerminal) ::tcsetattr(g_state.outFd, TCSADRAIN, &g_state.savedOut);
    }
    g_state.active.store(false);
  }
  if (claimed) g_state.restorer.store(0);
  errno = saved;
}

void SetRawModes() {
  ::tcsetattr(g_state.inFd, TCSANOW, &g_state.raw);
  if (g_state.outIsOtherTerminal) ::tcsetattr(g_state.outFd, TCSANOW, &g_state.rawOut);
}

void Wake(char c) {
  if (const int fd = g_state.wakeFd.load(); fd >= 0) (void)!::write(fd, &c, 1);
}

// Async-signal-safe: the terminal in our modes again, to be repainted.
void ReenterTerminal() {
  if (!g_state.wanted.load() || g_state.active.exchange(true)) return;
  const int saved = errno;
  SetRawModes();
  // A terminal that took no output while stopped is still on our screen.
  const std::size_t skip = g_state.restoreShown.load() ? 0 : kEnterScreenSize;
  WriteBounded(g_state.setup + skip, g_state.setupSize - skip);
  g_state.continued.store(true);
  Wake('c');
  errno = saved;
}

void OnDeadlySignal(int sig) {
  RestoreTerminal(true);
  // Then what the signal would have done without us (the previous handler or
  // the default action): it is blocked until this handler returns.
  if (sig > 0 && sig < kMaxSignal) ::sigaction(sig, &g_state.previous[sig], nullptr);
  ::raise(sig);
}

void OnStop(int) {
  RestoreTerminal(true);
  // SIGSTOP, not SIGTSTP: it stops even a process group without a job-control
  // shell, and the shell reports the job as stopped all the same.
  ::raise(SIGSTOP);
  ReenterTerminal();  // after fg
}

void OnContinue(int) {
  // After our own stop (Ctrl+Z) the terminal was given back: set it up again.
  // After a SIGSTOP from outside it never was: the alternate screen and the
  // rest are still on, and entering them again would make the terminal save
  // its state a second time. Only the modes (a shell may have changed them)
  // and a repaint of what the shell may have written over.
  if (!g_state.wanted.load()) return;
  if (!g_state.active.load()) {
    ReenterTerminal();
    return;
  }
  const int saved = errno;
  SetRawModes();
  g_state.continued.store(true);
  Wake('c');
  errno = saved;
}

void OnResize(int) {
  const int saved = errno;
  g_state.resized.store(true);
  Wake('w');
  errno = saved;
}

// A signal the program was started with ignored (under nohup, or a
// background job's SIGINT) stays ignored: the user set it aside.
void Install(int sig, void (*handler)(int)) {
  struct sigaction now {};
  struct sigaction old {};
  ::sigaction(sig, nullptr, &old);
  if ((old.sa_flags & SA_SIGINFO) == 0 && old.sa_handler == SIG_IGN) return;
  now.sa_handler = handler;
  // The other endings and stops wait while a handler gives the terminal
  // back (a SIGQUIT during Ctrl+Z's restore would otherwise cut it short).
  sigemptyset(&now.sa_mask);
  for (int other : kTerminating) sigaddset(&now.sa_mask, other);
  sigaddset(&now.sa_mask, SIGTSTP);
  now.sa_flags = SA_RESTART;
  g_state.previous[sig] = old;
  ::sigaction(sig, &now, nullptr);
  g_state.installed[sig] = true;
}

bool SameTerminal(int a, int b) {
  struct stat sa {};
  struct stat sb {};
  return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_rdev == sb.st_rdev;
}

void UninstallAll() {
  for (int sig = 1; sig < kMaxSignal; ++sig) {
    if (g_state.installed[sig]) {
      ::sigaction(sig, &g_state.previous[sig], nullptr);
      g_state.installed[sig] = false;
    }
  }
}

}  // namespace

namespace {

std::string ReportingOn(const Session::Reporting& r) {
  std::string s = r.metaEscape ? "\x1b[?1036h" : "";
  if (r.mouse != 0) s += "\x1b[?1006h\x1b[?" + std::to_string(r.mouse) + "h";
  if (r.keyboardFlags != 0) s += "\x1b[>" + std::to_string(r.keyboardFlags) + "u";
  return s;
}

std::string ReportingOff(const Session::Reporting& r) {
  std::string s;
  if (r.mouse != 0) s += "\x1b[?" + std::to_string(r.mouse) + "l\x1b[?1006l";
  if (r.keyboardFlags != 0) s += "\x1b[<u";
  if (r.metaEscape) s += "\x1b[?1036l";
  return s;
}

}  // namespace

std::string Session::SetupBytes(const Reporting& reporting) { return kSetup + ReportingOn(reporting); }

std::string Session::RestoreBytes(int cursorStyle, const Reporting& reporting, int rows, int cols) {
  std::string s = kRestoreHead + ReportingOff(reporting);
  if (cursorStyle >= 0 && cursorStyle <= 6) {
    s += "\x1b[";  // the user's own cursor style (DECSCUSR)
    s += static_cast<char>('0' + cursorStyle);
    s += " q";
  }
  if (rows > 0 && cols > 0 && rows <= 9999 && cols <= 9999)
    s += "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t";  // the size it had
  return s + kRestoreTail;
}

void Session::UpdateSignalBytes() {
  const std::string restore = RestoreBytes(options_.cursorStyle, reporting_, sizeRows_, sizeCols_);
  const std::string setup = SetupBytes(reporting_);
  static_assert(sizeof g_state.restore >= 128 && sizeof g_state.setup >= 64);
  if (restore.size() > sizeof g_state.restore || setup.size() > sizeof g_state.setup) return;
  // A signal's restore reads these bytes: none may come while they change.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  std::memcpy(g_state.restore, restore.data(), restore.size());
  g_state.restoreSize = restore.size();
  std::memcpy(g_state.setup, setup.data(), setup.size());
  g_state.setupSize = setup.size();
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void Session::SetCursorStyle(int style) {
  if (!started_) return;
  options_.cursorStyle = style;
  UpdateSignalBytes();
}

void Session::GiveSizeBack(int rows, int cols) {
  if (!started_) return;
  sizeRows_ = rows;
  sizeCols_ = cols;
  UpdateSignalBytes();
}

void Session::SetReporting(const Reporting& r) {
  if (!started_ || r == reporting_) return;
  // From the old state to the new: what goes off, then what comes on.
  std::string change;
  if (r.mouse != reporting_.mouse) {
    if (reporting_.mouse != 0) change += "\x1b[?" + std::to_string(reporting_.mouse) + "l";
    if (r.mouse == 0) change += "\x1b[?1006l";
    else change += (reporting_.mouse == 0 ? "\x1b[?1006h\x1b[?" : "\x1b[?") + std::to_string(r.mouse) + "h";
  }
  if (r.keyboardFlags != reporting_.keyboardFlags) {
    if (reporting_.keyboardFlags != 0) change += "\x1b[<u";
    if (r.keyboardFlags != 0) change += "\x1b[>" + std::to_string(r.keyboardFlags) + "u";
  }
  if (r.metaEscape != reporting_.metaEscape) change += r.metaEscape ? "\x1b[?1036h" : "\x1b[?1036l";
  // The restore knows of it before the terminal does: a signal between
  // the two turns off what may be on.
  reporting_ = r;
  UpdateSignalBytes();
  Write(change);
}

Session::~Session() { Restore(); }

bool Session::Start(const Options& options, std::string& error) {
  if (started_) return true;
  if (!::isatty(options.inFd)) {
    error = "standard input is not a terminal";
    return false;
  }
  if (!::isatty(options.outFd)) {
    error = "standard output is not a terminal";
    return false;
  }
  if (g_state.wanted.load()) {
    error = "the terminal is already in use by another session";
    return false;
  }
  termios saved{};
  if (::tcgetattr(options.inFd, &saved) != 0) {
    error = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
    return false;
  }
  // Output processing belongs to the terminal written to: when standard
  // output is another terminal, its modes are saved, changed and given back too.
  const bool otherOut = !SameTerminal(options.inFd, options.outFd);
  termios savedOut{};
  if (otherOut && ::tcgetattr(options.outFd, &savedOut) != 0) {
    error = std::string("cannot read the output terminal's modes: ") + std::strerror(errno);
    return false;
  }
  if (!MakeSelfPipe(wake_)) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  options_ = options;
  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // ISIG stays: Ctrl+C, Ctrl+Z and Ctrl+\ keep their usual meaning.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // Nobody reads the output terminal through us: only its output processing goes.
  termios rawOut = savedOut;
  rawOut.c_oflag &= ~static_cast<tcflag_t>(OPOST);

  reporting_ = {};
  sizeRows_ = sizeCols_ = 0;
  const std::string restore = RestoreBytes(options.cursorStyle);
  g_state.inFd = options.inFd;
  g_state.outFd = options.outFd;
  g_state.signalOutFd = -1;
  char path[256];
  if (::ttyname_r(options.outFd, path, sizeof path) == 0) {
    g_state.signalOutFd = ::open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  }
  g_state.outIsOtherTerminal = otherOut;
  g_state.wakeFd.store(wake_[1]);
  g_state.saved = saved;
  g_state.raw = raw;
  g_state.savedOut = savedOut;
  g_state.rawOut = rawOut;
  std::memcpy(g_state.restore, restore.data(), restore.size());
  g_state.restoreSize = restore.size();
  std::memcpy(g_state.setup, kSetup, sizeof kSetup - 1);
  g_state.setupSize = sizeof kSetup - 1;
  g_state.resized.store(false);
  g_state.continued.store(false);
  g_state.wanted.store(true);

  if (options.handleSignals) {
    for (int sig : kTerminating) Install(sig, OnDeadlySignal);
    for (int sig : kCrashes) Install(sig, OnDeadlySignal);
    Install(SIGTSTP, OnStop);
    Install(SIGCONT, OnContinue);
    Install(SIGWINCH, OnResize);
  }
  ::tcsetattr(options.inFd, TCSADRAIN, &raw);
  if (otherOut) ::tcsetattr(options.outFd, TCSADRAIN, &rawOut);
  g_state.active.store(true);
  WriteAll(options.outFd, kSetup, sizeof kSetup - 1);
  started_ = true;
  return true;
}

void Session::Restore() {
  if (!started_) return;
  started_ = false;
  g_state.wanted.store(false);
  RestoreTerminal(false);
  UninstallAll();
  if (g_state.signalOutFd >= 0) ::close(g_state.signalOutFd);
  g_state.signalOutFd = -1;
  g_state.wakeFd.store(-1);
  ::close(wake_[0]);
  ::close(wake_[1]);
  wake_[0] = wake_[1] = -1;
}

bool Session::Write(std::string_view bytes) {
  if (!started_) return false;
  // Through the non-blocking descriptor when there is one, a write at a
  // time: a signal's restore never waits behind a write that blocks, and no
  // frame follows the restore once one has begun (or the terminal was given
  // back for a stop).
  const int fd = g_state.signalOutFd >= 0 ? g_state.signalOutFd : options_.outFd;
  const ThreadToken self = CurrentThreadToken();
  while (!bytes.empty()) {
    g_state.writer.store(self);
    if (!g_state.active.load() || g_state.restorer.load() != 0) {
      g_state.writer.store(0);
      return true;  // not ours to draw on now
    }
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    const int error = errno;
    g_state.writer.store(0);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && error == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
    } else if (n == 0 || error != EINTR) {
      return false;
    }
  }
  return true;
}

bool Session::Size(int& rows, int& cols) const {
  winsize ws{};
  if (::ioctl(options_.outFd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  rows = ws.ws_row;
  cols = ws.ws_col;
  return true;
}

void Session::DrainWake() {
  char buf[64];
  while (wake_[0] >= 0 && ::read(wake_[0], buf, sizeof buf) > 0) {
  }
}

bool Session::TakeResized() { return g_state.resized.exchange(false); }
bool Session::TakeContinued() { return g_state.continued.exchange(false); }

}  // namespace hosts::term

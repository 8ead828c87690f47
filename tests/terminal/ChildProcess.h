// SPDX-License-Identifier: MIT
// Runs a program with a pty (or pipes) as its terminal and collects what it
// writes, for the tests of how the terminal is set up and given back. Every
// wait has a deadline, so a broken program fails the test instead of hanging it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hosts::testing {

inline constexpr int kDeadlineMs = 10'000;

// Environment for the child: a known terminal type, no colour preferences, and
// sanitizers that leave crash signals to the program.
inline void ChildEnvironment(const std::vector<std::pair<const char*, const char*>>& extra) {
  for (const char* name : {"NO_COLOR", "COLORTERM", "VUPC_COLORS", "VUPC_HOST", "VUPC_MODE", "VUPC_ADAPTER", "TMUX"}) {
    ::unsetenv(name);
  }
  ::setenv("TERM", "xterm-256color", 1);
  const char* sanitizer = "handle_segv=0:handle_sigbus=0:handle_abort=0:handle_sigfpe=0:handle_sigill=0";
  ::setenv("ASAN_OPTIONS", sanitizer, 1);
  ::setenv("TSAN_OPTIONS", sanitizer, 1);
  ::setenv("UBSAN_OPTIONS", sanitizer, 1);
  for (const auto& [name, value] : extra) ::setenv(name, value, 1);
  rlimit none{0, 0};
  ::setrlimit(RLIMIT_CORE, &none);  // SIGQUIT and the crashes leave no core files
}

// How the child is started besides its environment.
struct PtyOptions {
  std::vector<int> ignored;              // signals the child starts with ignored (as under nohup)
  bool outputOnOtherPty = false;         // standard output and error on a second terminal
  unsigned short rows = 30, cols = 100;  // the terminal's size from the start
  rlim_t fileSizeLimit = RLIM_INFINITY;  // the largest file the child may write (a disk that fills)
};

class PtyChild {
 public:
  PtyChild(const char* path, const std::vector<std::pair<const char*, const char*>>& env = {},
           const PtyOptions& options = {}) {
    winsize ws{options.rows, options.cols, 0, 0};
    if (::openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) return;
    outMaster_ = master_;
    outSlave_ = slave_;
    if (options.outputOnOtherPty && ::openpty(&outMaster_, &outSlave_, nullptr, nullptr, &ws) != 0) return;
    ::tcgetattr(slave_, &initial_);
    ::tcgetattr(outSlave_, &initialOut_);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setsid();
      ::ioctl(slave_, TIOCSCTTY, 0);
      ::dup2(slave_, 0);
      ::dup2(outSlave_, 1);
      ::dup2(outSlave_, 2);
      ::close(master_);
      ::close(slave_);
      if (outMaster_ != master_) {
        ::close(outMaster_);
        ::close(outSlave_);
      }
      for (const int sig : options.ignored) ::signal(sig, SIG_IGN);
      ChildEnvironment(env);
      if (options.fileSizeLimit != RLIM_INFINITY) {
        // A write past the limit fails as on a full disk (EFBIG), not by SIGXFSZ.
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      }
      ::execl(path, path, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::fcntl(outMaster_, F_SETFL, ::fcntl(outMaster_, F_GETFL) | O_NONBLOCK);
  }
  ~PtyChild() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    for (int fd : {master_, slave_}) {
      if (fd >= 0) ::close(fd);
    }
    if (outMaster_ != master_) {
      for (int fd : {outMaster_, outSlave_}) {
        if (fd >= 0) ::close(fd);
      }
    }
  }
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  pid_t pid() const { return pid_; }
  const std::string& output() const { return out_; }
  const termios& initialModes() const { return initial_; }
  termios modes() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return t;
  }
  // The terminal standard output goes to (the same one unless outputOnOtherPty).
  const termios& initialOutputModes() const { return initialOut_; }
  termios outputModes() const {
    termios t{};
    ::tcgetattr(outSlave_, &t);
    return t;
  }
  // Bytes typed but not read, which the shell would read next.
  int unreadInput() const {
    int n = 0;
    ::ioctl(slave_, FIONREAD, &n);
    return n;
  }
  // The terminal stops taking output (as one that is not read), or takes it again.
  void HoldOutput(bool hold) { ::tcflow(outSlave_, hold ? TCOOFF : TCOON); }

  void Send(std::string_view bytes) { (void)!::write(master_, bytes.data(), bytes.size()); }
  // Resizes the terminal; the kernel sends the program SIGWINCH.
  void Resize(unsigned short rows, unsigned short cols) {
    winsize ws{rows, cols, 0, 0};
    ::ioctl(master_, TIOCSWINSZ, &ws);
    if (outMaster_ != master_) ::ioctl(outMaster_, TIOCSWINSZ, &ws);
  }

  // Waits up to `ms` for output and appends what came; false when none did.
  bool ReadSome(int ms) { return ReadFor(ms); }

  // Reads until `needle` appears at or after `from`; false at the deadline.
  bool ReadUntil(std::string_view needle, std::size_t from = 0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
    while (out_.find(needle, from) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      ReadFor(static_cast<int>(left.count()));
    }
    return true;
  }

  // Waits for the child to end without reading what it writes (a terminal
  // that stopped reading), then reads all of it. The wait status; -1 at the
  // deadline.
  int WaitUnread() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) != pid_) {
      if (std::chrono::steady_clock::now() > end) return -1;
      pollfd none{-1, 0, 0};
      ::poll(&none, 0, 5);
    }
    reaped_ = true;
    while (ReadFor(0)) {
    }
    return status;
  }

  // Waits (with a deadline) until one of the child's threads is in `syscall`
  // (a number of <sys/syscall.h>) with argument `index` (from 0) equal to
  // `value`, as /proc shows it: waiting for a terminal that takes no output,
  // say. False at the deadline.
  bool WaitInSyscall(long syscall, int index, long value) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
    for (;;) {
      const std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
      for (const auto& task : std::filesystem::directory_iterator(tasks, ignored_)) {
        std::ifstream in(task.path() / "syscall");
        std::vector<std::string> fields;
        for (std::string f; in >> f;) fields.push_back(f);
        if (fields.size() > static_cast<std::size_t>(index) + 1 && fields[0] == std::to_string(syscall) &&
            fields[static_cast<std::size_t>(index) + 1] == "0x" + ToHex(value))
          return true;
      }
      if (std::chrono::steady_clock::now() > end) return false;
      pollfd none{-1, 0, 0};
      ::poll(&none, 0, 5);
    }
  }

  // Waits (with a deadline) until the child's main thread blocks `sig`, as
  // it does while a handler of that signal runs. False at the deadline.
  bool WaitSignalBlocked(int sig) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
    for (;;) {
      std::ifstream in("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/status");
      std::string line;
      while (std::getline(in, line)) {
        if (line.starts_with("SigBlk:") && (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1) & 1) != 0)
          return true;
      }
      if (std::chrono::steady_clock::now() > end) return false;
      pollfd none{-1, 0, 0};
      ::poll(&none, 0, 1);
    }
  }

  // Waits for the child to end (or stop, with WUNTRACED) and reads all it
  // wrote. Returns the wait status; -1 at the deadline.
  int Wait(int options = 0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
    int status = 0;
    for (;;) {
      const pid_t r = ::waitpid(pid_, &status, WNOHANG | options);
      if (r == pid_) break;
      if (std::chrono::steady_clock::now() > end) return -1;
      ReadFor(20);
    }
    if (WIFEXITED(status) || WIFSIGNALED(status)) reaped_ = true;
    while (ReadFor(0)) {
    }
    return status;
  }

 private:
  // Waits up to `ms` for output and appends it; false when none came.
  bool ReadFor(int ms) {
    pollfd p{outMaster_, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return false;
    char buf[4096];
    const ssize_t n = ::read(outMaster_, buf, sizeof buf);
    if (n <= 0) return false;
    out_.append(buf, static_cast<std::size_t>(n));
    return true;
  }

  static std::string ToHex(long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lx", static_cast<unsigned long>(v));
    return buf;
  }

  std::error_code ignored_;
  int master_ = -1, slave_ = -1;
  int outMaster_ = -1, outSlave_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  termios initial_{}, initialOut_{};
  std::string out_;
};

// Runs a program with standard input from /dev/null and standard output and
// error into pipes; returns the wait status (-1 at the deadline).
struct PipeResult {
  int status = -1;
  std::string out, err;
};
inline PipeResult RunWithPipes(const char* path, const std::vector<std::pair<const char*, const char*>>& env,
                               bool stdinFromTerminal = false) {
  PipeResult result;
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return result;
  int master = -1, slave = -1;
  if (stdinFromTerminal && ::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return result;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = stdinFromTerminal ? slave : ::open("/dev/null", O_RDONLY);
    ::dup2(in, 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::close(out[0]);
    ::close(err[0]);
    ChildEnvironment(env);
    ::execl(path, path, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  while (open > 0 && std::chrono::steady_clock::now() < end) {
    if (::poll(fds, 2, 100) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buf[4096];
      const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      } else {
        (i == 0 ? result.out : result.err).append(buf, static_cast<std::size_t>(n));
      }
    }
  }
  int status = 0;
  if (open > 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    for (auto& f : fds)
      if (f.fd >= 0) ::close(f.fd);
  } else if (::waitpid(pid, &status, 0) == pid) {
    result.status = status;
  }
  if (master >= 0) ::close(master);
  if (slave >= 0) ::close(slave);
  return result;
}

}  // namespace hosts::testing

// SPDX-License-Identifier: MIT
#include "hosts/terminal/Recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "adapter/Utf8.h"
#include "pc/SettingValue.h"

namespace hosts::term {

std::string JsonString(std::string_view bytes) {
  std::string out = "\"";
  while (!bytes.empty()) {
    const adapter::Utf8Step step = adapter::DecodeUtf8(bytes);
    if (step.kind != adapter::Utf8Step::Kind::Char) {
      out += "\\ufffd";
      bytes.remove_prefix(step.bytes > 0 ? step.bytes : 1);
      continue;
    }
    const char32_t cp = step.cp;
    if (cp == '"' || cp == '\\') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp < 0x20 || cp == 0x7F) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(cp));
      out += esc;
    } else {
      out.append(bytes.substr(0, step.bytes));
    }
    bytes.remove_prefix(step.bytes);
  }
  return out + "\"";
}

std::string AsciicastHeader(int cols, int rows, std::int64_t unixTime, std::string_view term) {
  return "{\"version\": 2, \"width\": " + std::to_string(cols) + ", \"height\": " + std::to_string(rows) +
         ", \"timestamp\": " + std::to_string(unixTime) + ", \"env\": {\"TERM\": " + JsonString(term) + "}}\n";
}

std::string AsciicastEvent(double seconds, char type, std::string_view data) {
  char time[32];
  std::snprintf(time, sizeof time, "%.6f", seconds);
  return std::string("[") + time + ", \"" + type + "\", " + JsonString(data) + "]\n";
}

Recording::~Recording() {
  if (fd_ >= 0) ::close(fd_);
}

bool Recording::Open(const std::string& path, int cols, int rows, std::string& error, bool& writeFailed) {
  writeFailed = false;
  if (path.empty() || fd_ >= 0) return true;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    error = "VUPC_RECORD: cannot write " + pc::QuotedSetting(path, 200) + ": " + std::strerror(errno);
    return false;
  }
  path_ = path;
  start_ = std::chrono::steady_clock::now();
  const auto unixTime =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const char* term = std::getenv("TERM");
  writeFailed = !Append(AsciicastHeader(cols, rows, unixTime, term ? term : ""), error);
  return !writeFailed;
}

bool Recording::Output(std::string_view bytes, std::string& error) {
  if (fd_ < 0 || bytes.empty()) return true;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  return Append(AsciicastEvent(seconds, 'o', bytes), error);
}

bool Recording::Resize(int cols, int rows, std::string& error) {
  if (fd_ < 0) return true;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  return Append(AsciicastEvent(seconds, 'r', std::to_string(cols) + "x" + std::to_string(rows)), error);
}

bool Recording::Append(const std::string& line, std::string& error) {
  // Straight to the file, no buffer: each event is whole on disk as it
  // happens, so the recording of a program that crashes plays.
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int cause = n < 0 ? errno : ENOSPC;
      // A player stops at a cut line: the recording ends at the last whole event.
      if (done > 0) (void)!::ftruncate(fd_, static_cast<off_t>(whole_));
      error = "VUPC_RECORD: cannot write " + pc::QuotedSetting(path_, 200) + ": " + std::strerror(cause);
      ::close(fd_);
      fd_ = -1;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  whole_ += line.size();
  return true;
}

}  // namespace hosts::term

// SPDX-License-Identifier: MIT
// VUPC_RECORD=file.cast: the frames the terminal host sends, written as they
// go as an asciicast v2 recording (the format asciinema plays), with real
// timestamps. The terminal's own set-up and restore are left out, so that a
// recording played to its end shows the program's last screen.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace hosts::term {

// A JSON string of `bytes`: UTF-8 kept, control characters, '"' and '\\'
// escaped, and each malformed byte as U+FFFD.
std::string JsonString(std::string_view bytes);

// The first line of a recording and one event line ("o" output, "r" resize).
std::string AsciicastHeader(int cols, int rows, std::int64_t unixTime, std::string_view term);
std::string AsciicastEvent(double seconds, char type, std::string_view data);

class Recording {
 public:
  Recording() = default;
  ~Recording();
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  // Starts writing to `path` (nothing when empty), replacing what the file
  // held, for a terminal of cols x rows. False with `error` set when the file
  // cannot be opened (`writeFailed` false: a bad setting) or its first line
  // cannot be written (`writeFailed` true).
  bool Open(const std::string& path, int cols, int rows, std::string& error, bool& writeFailed);
  bool active() const { return fd_ >= 0; }
  // One event each; false with `error` set when it cannot be written (a full
  // disk): the file then ends with the last whole event, and nothing more is
  // written to it.
  bool Output(std::string_view bytes, std::string& error);
  bool Resize(int cols, int rows, std::string& error);

 private:
  bool Append(const std::string& line, std::string& error);

  int fd_ = -1;
  std::string path_;
  std::uint64_t whole_ = 0;  // bytes of the file that are whole lines
  std::chrono::steady_clock::time_point start_{};
};

}  // namespace hosts::term

// VUPC_RECORD=file.cast: the frames the terminal host sends, written as they
// go as an asciicast v2 recording (the format asciinema plays), with real
// timestamps. The terminal's own set-up and restore are left out, so that a
// recording played to its end shows the program's last screen.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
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

  // Starts writing to `path` (nothing when empty) for a terminal of
  // cols x rows; false with `error` set when the file cannot be written.
  bool Open(const std::string& path, int cols, int rows, std::string& error);
  bool active() const { return file_ != nullptr; }
  void Output(std::string_view bytes);
  void Resize(int cols, int rows);

 private:
  void Event(char type, std::string_view data);

  std::FILE* file_ = nullptr;
  std::chrono::steady_clock::time_point start_{};
};

}  // namespace hosts::term

#include "hosts/terminal/Recording.h"

#include <cerrno>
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
  if (file_ != nullptr) std::fclose(file_);
}

bool Recording::Open(const std::string& path, int cols, int rows, std::string& error) {
  if (path.empty() || file_ != nullptr) return true;
  file_ = std::fopen(path.c_str(), "w");
  if (file_ == nullptr) {
    error = "VUPC_RECORD: cannot write " + pc::QuotedSetting(path, 200) + ": " + std::strerror(errno);
    return false;
  }
  start_ = std::chrono::steady_clock::now();
  const auto unixTime =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const char* term = std::getenv("TERM");
  const std::string header = AsciicastHeader(cols, rows, unixTime, term ? term : "");
  std::fwrite(header.data(), 1, header.size(), file_);
  std::fflush(file_);
  return true;
}

void Recording::Output(std::string_view bytes) {
  if (!bytes.empty()) Event('o', bytes);
}

void Recording::Resize(int cols, int rows) { Event('r', std::to_string(cols) + "x" + std::to_string(rows)); }

void Recording::Event(char type, std::string_view data) {
  if (file_ == nullptr) return;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const std::string line = AsciicastEvent(seconds, type, data);
  std::fwrite(line.data(), 1, line.size(), file_);
  // Each event whole on disk: the recording of a program that crashes plays.
  std::fflush(file_);
}

}  // namespace hosts::term

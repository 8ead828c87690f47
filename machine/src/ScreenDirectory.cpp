// SPDX-License-Identifier: MIT
#include "ScreenDirectory.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "pc/SettingValue.h"

namespace hosts {

namespace fs = std::filesystem;

// Names, finds and creates the numbered screen files of a run. FindScreenDirectory takes the
// number from each entry's name with PromptOfName and lists the entry as stale only if ScreenName
// gives the same name back. WriteNewFile never replaces a file, so a stale one must be removed
// before its name can be written again.
std::string ScreenName(std::size_t prompt, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "%03zu.%s", prompt, extension);
  return name;
}

// Reading stops once n reaches 1'000'000, so a long row of digits cannot overflow and the result
// is at most 9'999'999. A name without a leading digit gives 0, as "000" does.
std::size_t PromptOfName(std::string_view name) {
  std::size_t n = 0, i = 0;
  for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) && n < 1'000'000; ++i) {
    n = n * 10 + static_cast<std::size_t>(name[i] - '0');
  }
  return i == 0 ? 0 : n;
}

ScreenDirectory FindScreenDirectory(const std::string& dir, const char* extension) {
  ScreenDirectory found;
  const std::string shown = pc::QuotedSetting(dir, 200);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir, ec)) {
    found.error = "cannot make the directory " + shown;
    return found;
  }
  fs::directory_iterator it(dir, ec);
  if (ec) found.error = "cannot read the directory " + shown;
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::size_t prompt = PromptOfName(name);
    // "7.txt" and "007-help.txt" both give prompt 7, but neither is "007.txt", so both are passed
    // over.
    if (prompt == 0 || ScreenName(prompt, extension) != name) continue;
    // The entry itself, not what a link names.
    const fs::file_type type = it->symlink_status(ec).type();
    // Leaves ec set, so the check after the loop reports the directory as unreadable.
    if (ec) break;
    if (type != fs::file_type::regular && type != fs::file_type::symlink) {
      found.error = pc::QuotedSetting(it->path().string(), 200) + " is not a file (a screen goes there)";
      return found;
    }
    found.stale.push_back(it->path());
  }
  if (ec && found.error.empty()) found.error = "cannot read the directory " + shown;
  return found;
}

#ifdef _WIN32
// A new file only (an existing one, or a link in its place, is refused).
bool WriteNewFile(const fs::path& path, std::string_view bytes) {
  const int fd = ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return false;
  bool ok = true;
  while (ok && !bytes.empty()) {
    // _write returns its count as an int, so large data goes in pieces of at most 1 GiB.
    const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1u << 30));
    const int n = ::_write(fd, bytes.data(), chunk);
    ok = n > 0;
    if (ok) bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return ::_close(fd) == 0 && ok;
}
#else
bool WriteNewFile(const fs::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = true;
  while (ok && !bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    // A signal came before any byte was written, so the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    // write may take fewer bytes than it was given; the loop goes on with the rest.
    if (ok) bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  // The close comes first in the condition so that it runs after a failed write too, and its own
  // failure also makes the result false.
  return ::close(fd) == 0 && ok;
}
#endif

}  // namespace hosts

// SPDX-License-Identifier: MIT
#include "GifRecording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "pc/SettingValue.h"

namespace hosts {

// Opens the file VUPC_GIF names before the run, collects frames in memory through the recorder,
// and writes them all in Finish. A null result with error untouched means no recording was asked
// for. The open doesn't truncate, so an existing file keeps its contents until Finish.
std::unique_ptr<GifRecording> GifRecording::FromSetting(const HeadlessHost& clock, std::function<pc::Display()> screen,
                                                        std::string& error) {
  const char* value = std::getenv("VUPC_GIF");
  if (value == nullptr || *value == '\0') return nullptr;
  const std::string path = value;
  const std::string shown = pc::QuotedSetting(path, 200);
  // Not blocking: a FIFO there would hold the run until something reads it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = "VUPC_GIF: cannot write " + shown + ": " + std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = "VUPC_GIF: " + shown + " is not a file";
    return nullptr;
  }
  return std::unique_ptr<GifRecording>(new GifRecording(fd, path, clock, std::move(screen)));
}

// The sink captures this, so the object must not move once built; FromSetting hands it out by
// pointer.
GifRecording::GifRecording(int fd, std::string path, const HeadlessHost& clock, std::function<pc::Display()> screen)
    : fd_(fd),
      path_(std::move(path)),
      recorder_(clock, std::move(screen),
                [this](const raster::Image& frame, std::uint32_t ms) { gif_.Add(frame, ms); }) {}

// Without Finish the descriptor is closed and no frames are written.
GifRecording::~GifRecording() {
  if (fd_ >= 0) ::close(fd_);
}

bool GifRecording::Finish(std::string& error) {
  // A repeated call ends here, which keeps the recorder's End to one call.
  if (fd_ < 0) return true;
  recorder_.End();
  const std::vector<std::uint8_t> bytes = gif_.Encode();
  bool ok = ::ftruncate(fd_, 0) == 0;
  std::size_t at = 0;
  while (ok && at < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + at, bytes.size() - at);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // A short write advances at and loops; a write of zero bytes counts as failure, or the loop
    // might never end.
    ok = n > 0;
    if (ok) at += static_cast<std::size_t>(n);
  }
  // close stands first so that it runs even after a failed write.
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  if (!ok) error = "VUPC_GIF: cannot write " + pc::QuotedSetting(path_, 200);
  return ok;
}

}  // namespace hosts

// SPDX-License-Identifier: MIT
// The GIF writer of a build without giflib: it keeps no frames and writes no
// file, saying why.
#include "pictures/gif/Gif.h"

namespace hosts {

void GifWriter::Add(const raster::Image&, std::uint32_t) {}

std::vector<std::uint8_t> GifWriter::Encode() const { return {}; }

bool GifWriter::Write(const std::string& path, std::string& error) const {
  error = "cannot write " + path + ": this build has no GIF writer (giflib was not found)";
  return false;
}

}  // namespace hosts

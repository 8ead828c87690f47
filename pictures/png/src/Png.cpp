// SPDX-License-Identifier: MIT
#include "pictures/png/Png.h"

#include <cstdio>
#include <memory>

#include "PngCodec.h"

namespace hosts {

namespace {

// Checks pictures, moves PNG bytes to files and hashes pixels, leaving the format itself to
// png_codec. An empty vector from EncodePng means failure, which WritePng turns into a message.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::vector<std::uint8_t> EncodePng(const raster::Image& image) {
  std::vector<std::uint8_t> out;
  // The codec reads width * height * 3 bytes without checking, so a picture whose pixels do not
  // match its size has to stop here.
  if (image.width == 0 || image.height == 0 || image.rgb.size() != std::size_t{image.width} * image.height * 3 ||
      !png_codec::Encode(image, out)) {
    out.clear();
  }
  return out;
}

bool WritePng(const raster::Image& image, const std::string& path, std::string& error) {
  const std::vector<std::uint8_t> bytes = EncodePng(image);
  if (bytes.empty()) {
    error = "cannot encode a " + std::to_string(image.width) + "x" + std::to_string(image.height) + " picture";
    return false;
  }
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
    error = path + ": cannot write";
    return false;
  }
  // Releasing first keeps FileCloser from closing the file again, and closing by hand shows errors
  // in flushing the last bytes.
  if (std::fclose(file.release()) != 0) {
    error = path + ": cannot write";
    return false;
  }
  return true;
}

std::optional<raster::Image> ReadPng(const std::string& path, std::string& error) {
  return png_codec::DecodeFile(path, error);
}

std::optional<raster::Image> DecodePng(const std::vector<std::uint8_t>& png, std::string& error) {
  return png_codec::Decode(png.data(), png.size(), "PNG", error);
}

std::uint64_t PixelHash(const raster::Image& image) {
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&](std::uint8_t b) { h = (h ^ b) * 1099511628211ull; };
  // The size goes in first, low byte first, so a 2x3 and a 3x2 picture of one colour hash
  // differently.
  for (const unsigned v : {image.width, image.height}) {
    for (int i = 0; i < 4; ++i) mix(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  for (const std::uint8_t b : image.rgb) mix(b);
  return h;
}

}  // namespace hosts

#include "pictures/png/Png.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace hosts {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// libpng's simplified API (png_image) reports errors by return value, not by
// longjmp.
bool Encode(const raster::Image& image, std::vector<std::uint8_t>& out) {
  png_image pi{};
  pi.version = PNG_IMAGE_VERSION;
  pi.width = image.width;
  pi.height = image.height;
  pi.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(pi, size, 0, image.rgb.data(), 0, nullptr)) return false;
  out.resize(size);
  if (!png_image_write_to_memory(&pi, out.data(), &size, 0, image.rgb.data(), 0, nullptr)) return false;
  out.resize(size);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const raster::Image& image) {
  std::vector<std::uint8_t> out;
  if (image.width == 0 || image.height == 0 || image.rgb.size() != std::size_t{image.width} * image.height * 3 ||
      !Encode(image, out)) {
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
  if (std::fclose(file.release()) != 0) {
    error = path + ": cannot write";
    return false;
  }
  return true;
}

namespace {

std::optional<raster::Image> FinishRead(png_image& pi, const std::string& what, std::string& error) {
  pi.format = PNG_FORMAT_RGB;
  raster::Image image;
  image.width = pi.width;
  image.height = pi.height;
  image.rgb.resize(PNG_IMAGE_SIZE(pi));
  if (!png_image_finish_read(&pi, nullptr, image.rgb.data(), 0, nullptr)) {
    error = what + ": " + pi.message;
    png_image_free(&pi);
    return std::nullopt;
  }
  return image;
}

}  // namespace

std::optional<raster::Image> ReadPng(const std::string& path, std::string& error) {
  png_image pi{};
  pi.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&pi, path.c_str())) {
    error = path + ": " + pi.message;
    return std::nullopt;
  }
  return FinishRead(pi, path, error);
}

std::optional<raster::Image> DecodePng(const std::vector<std::uint8_t>& png, std::string& error) {
  png_image pi{};
  pi.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&pi, png.data(), png.size())) {
    error = std::string("PNG: ") + pi.message;
    return std::nullopt;
  }
  return FinishRead(pi, "PNG", error);
}

std::uint64_t PixelHash(const raster::Image& image) {
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&](std::uint8_t b) { h = (h ^ b) * 1099511628211ull; };
  for (const unsigned v : {image.width, image.height}) {
    for (int i = 0; i < 4; ++i) mix(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  for (const std::uint8_t b : image.rgb) mix(b);
  return h;
}

}  // namespace hosts

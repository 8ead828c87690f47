// SPDX-License-Identifier: MIT
// libpng's simplified API (png_image), which reports errors by return value,
// not by longjmp.
#include <png.h>

#include "PngCodec.h"

namespace hosts::png_codec {

namespace {

// Turns pictures into PNG bytes and back in two steps each way. Both decoders only open their
// source and read its header into a png_image, then hand it to FinishRead, which picks RGB as the
// output, sizes the buffer from the header and decodes. The format must be set before
// PNG_IMAGE_SIZE, which depends on it.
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

bool Encode(const raster::Image& image, std::vector<std::uint8_t>& out) {
  png_image pi{};
  pi.version = PNG_IMAGE_VERSION;
  pi.width = image.width;
  pi.height = image.height;
  pi.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // The first call only works out how many bytes the PNG takes, so that the second can write into
  // a buffer of that size; size then holds the length really written.
  if (!png_image_write_get_memory_size(pi, size, 0, image.rgb.data(), 0, nullptr)) return false;
  out.resize(size);
  if (!png_image_write_to_memory(&pi, out.data(), &size, 0, image.rgb.data(), 0, nullptr)) return false;
  out.resize(size);
  return true;
}

std::optional<raster::Image> Decode(const std::uint8_t* png, std::size_t size, const std::string& what,
                                    std::string& error) {
  png_image pi{};
  pi.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&pi, png, size)) {
    error = what + ": " + pi.message;
    return std::nullopt;
  }
  return FinishRead(pi, what, error);
}

std::optional<raster::Image> DecodeFile(const std::string& path, std::string& error) {
  png_image pi{};
  pi.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&pi, path.c_str())) {
    error = path + ": " + pi.message;
    return std::nullopt;
  }
  return FinishRead(pi, path, error);
}

}  // namespace hosts::png_codec

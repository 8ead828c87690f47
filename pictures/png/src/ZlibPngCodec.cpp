// SPDX-License-Identifier: MIT
// A PNG codec on zlib alone, for a build without libpng. It writes 8-bit RGB
// (each row unfiltered, the data deflated) and reads the non-interlaced 8-bit
// PNGs: grey, RGB, palette, grey + alpha and RGBA (alpha dropped), with any
// row filter; anything else is refused by name.
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <limits>

#include "PngCodec.h"

namespace hosts::png_codec {

namespace {

// Builds and parses PNG files by hand, with zlib doing only the compression and the CRCs. Encode
// puts a filter byte before each row, deflates the lot and wraps it in three chunks. Decode goes
// the other way: it checks and collects the chunks, inflates the joined data, lets Unfilter
// restore the rows in place and then spreads each pixel to RGB. DecodeFile reads a file into
// memory and passes it to Decode. Both directions rely on rows of stride + 1 bytes, the filter
// byte first.
constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A decoded picture is at most this many bytes, whatever its header claims.
constexpr std::size_t kMaxDecodedBytes = std::size_t{1} << 28;

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// The length counts the data alone, while the CRC runs over type and data; start marks where the
// CRC begins.
void Chunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data, std::size_t size) {
  Put32(out, static_cast<std::uint32_t>(size));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  if (size) out.insert(out.end(), data, data + size);
  Put32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// Picks whichever of left, up and upper left is closest to a + b - c, with ties going to a, then
// b. For a = 10, b = 20, c = 15 the estimate is 15, so c is returned. The order of the ties is
// part of the PNG format.
std::uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
  return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes the row filters in place; false on an unknown filter.
bool Unfilter(std::vector<std::uint8_t>& data, std::size_t rows, std::size_t stride, std::size_t bpp) {
  const std::size_t line = stride + 1;
  // Rows go top to bottom and bytes left to right, because each filter predicts from neighbours
  // that are already restored.
  for (std::size_t y = 0; y < rows; ++y) {
    std::uint8_t* row = &data[y * line + 1];
    const std::uint8_t* up = y ? &data[(y - 1) * line + 1] : nullptr;
    const std::uint8_t filter = data[y * line];
    for (std::size_t x = 0; x < stride; ++x) {
      // The left neighbour is the same channel one pixel back, hence bpp bytes; neighbours outside
      // the picture count as 0.
      const int a = x >= bpp ? row[x - bpp] : 0, b = up ? up[x] : 0, c = up && x >= bpp ? up[x - bpp] : 0;
      int add = 0;
      switch (filter) {
        case 0: break;
        case 1: add = a; break;
        case 2: add = b; break;
        case 3: add = (a + b) / 2; break;
        case 4: add = Paeth(a, b, c); break;
        default: return false;
      }
      // The sum wraps at 256, as the format wants: with filter 3, a = 100 and b = 51 add 75, so a
      // stored 200 becomes 19.
      row[x] = static_cast<std::uint8_t>(row[x] + add);
    }
  }
  return true;
}

}  // namespace

bool Encode(const raster::Image& image, std::vector<std::uint8_t>& out) {
  const std::size_t stride = std::size_t{image.width} * 3;
  std::vector<std::uint8_t> raw;
  raw.reserve((stride + 1) * image.height);
  for (unsigned y = 0; y < image.height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), image.rgb.begin() + static_cast<std::ptrdiff_t>(y * stride),
               image.rgb.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride));
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  // packedSize goes in as the buffer's capacity and comes back as the length used, so the IDAT
  // chunk takes packedSize and not packed.size().
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return false;
  out.assign(kSignature, kSignature + 8);
  std::vector<std::uint8_t> header;
  Put32(header, image.width);
  Put32(header, image.height);
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no interlace
  Chunk(out, "IHDR", header.data(), header.size());
  Chunk(out, "IDAT", packed.data(), packedSize);
  Chunk(out, "IEND", nullptr, 0);
  return true;
}

std::optional<raster::Image> Decode(const std::uint8_t* png, std::size_t size, const std::string& what,
                                    std::string& error) {
  const auto fail = [&](const char* why) -> std::optional<raster::Image> {
    error = what + ": " + why;
    return std::nullopt;
  };
  if (size < 8 || std::memcmp(png, kSignature, 8) != 0) return fail("not a PNG");
  std::uint32_t width = 0, height = 0;
  std::uint8_t type = 0;
  bool haveHeader = false, ended = false;
  std::vector<std::uint8_t> palette, packed;
  for (std::size_t at = 8; at + 12 <= size && !ended;) {
    const std::uint32_t length = Get32(png + at);
    // Checked before the data is touched: it keeps the chunk and its CRC inside the buffer, and
    // the loop condition keeps the subtraction from wrapping.
    if (length > size - at - 12) return fail("a chunk runs past the end");
    const std::uint8_t* data = png + at + 8;
    const std::string_view kind(reinterpret_cast<const char*>(png + at + 4), 4);
    if (crc32(0, png + at + 4, length + 4) != Get32(data + length)) return fail("a chunk's CRC is wrong");
    if (kind == "IHDR") {
      if (length != 13) return fail("a bad header");
      width = Get32(data);
      height = Get32(data + 4);
      type = data[9];
      // These bytes are the bit depth, compression, filter method and interlace. Depth 8 is what
      // lets the code below count in whole bytes per pixel.
      if (data[8] != 8 || data[10] != 0 || data[11] != 0 || data[12] != 0) {
        return fail("only 8-bit, non-interlaced PNGs are read here");
      }
      haveHeader = true;
    } else if (kind == "PLTE") {
      palette.assign(data, data + length);
    } else if (kind == "IDAT") {
      // The IDAT chunks are pieces of a single zlib stream, cut anywhere, so they are joined
      // before inflating.
      packed.insert(packed.end(), data, data + length);
    } else if (kind == "IEND") {
      ended = true;
    }
    at += 12 + std::size_t{length};
  }
  if (!haveHeader || !ended) return fail("no header or no end");
  std::size_t bpp = 0;
  switch (type) {
    case 0: bpp = 1; break;
    case 2: bpp = 3; break;
    case 3: bpp = 1; break;
    case 4: bpp = 2; break;
    case 6: bpp = 4; break;
    default: return fail("an unknown colour type");
  }
  // Runs before the buffers are allocated, and divides so that no product can overflow. At four
  // bytes a pixel, 8192x8192 just fits the limit, and 8193x8192 is refused.
  if (width == 0 || height == 0 || width > kMaxDecodedBytes / 4 / height) return fail("a size out of range");
  const std::size_t stride = std::size_t{width} * bpp;
  std::vector<std::uint8_t> raw((stride + 1) * height);
  uLongf rawSize = static_cast<uLongf>(raw.size());
  // Data that inflates to more than the header implies makes uncompress fail, and data that gives
  // less is caught by comparing rawSize.
  if (packed.size() > std::numeric_limits<uLong>::max() ||
      uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      rawSize != raw.size()) {
    return fail("the picture's data is damaged");
  }
  if (!Unfilter(raw, height, stride, bpp)) return fail("an unknown row filter");
  raster::Image image;
  image.width = width;
  image.height = height;
  image.rgb.resize(std::size_t{width} * height * 3);
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* row = &raw[y * (stride + 1) + 1];
    for (std::size_t x = 0; x < width; ++x) {
      std::uint8_t* px = &image.rgb[(y * width + x) * 3];
      const std::uint8_t* in = row + x * bpp;
      if (type == 3) {
        // A palette entry is three bytes, so index 5 needs at least 18 bytes of palette.
        if (std::size_t{in[0]} * 3 + 3 > palette.size()) return fail("a colour outside the palette");
        std::memcpy(px, &palette[std::size_t{in[0]} * 3], 3);
      } else if (type == 0 || type == 4) {
        // Grey is the first byte with or without alpha, so one branch serves both types; likewise
        // the copy below takes three bytes and passes over the alpha of RGBA.
        px[0] = px[1] = px[2] = in[0];
      } else {
        std::memcpy(px, in, 3);
      }
    }
  }
  return image;
}

std::optional<raster::Image> DecodeFile(const std::string& path, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = path + ": cannot open";
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t buf[65536];
  // Reading stops soon after the limit is passed, so a huge file cannot fill the memory.
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0 && bytes.size() <= kMaxDecodedBytes;) {
    bytes.insert(bytes.end(), buf, buf + n);
  }
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    error = path + ": cannot read";
    return std::nullopt;
  }
  return Decode(bytes.data(), bytes.size(), path, error);
}

}  // namespace hosts::png_codec

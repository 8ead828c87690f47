// SPDX-License-Identifier: MIT
// The animated PNG, read back chunk by chunk the way a viewer plays it.
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>

#include "pictures/png/Apng.h"
#include "pictures/png/Png.h"

namespace {

using hosts::raster::Image;

struct Chunk {
  std::string type;
  std::vector<std::uint8_t> data;
};

std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
         static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

// Every chunk, each CRC checked.
std::vector<Chunk> Chunks(const std::vector<std::uint8_t>& file) {
  std::vector<Chunk> chunks;
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 8),
            (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  for (std::size_t at = 8; at < file.size();) {
    const std::uint32_t size = Get32(file, at);
    const auto begin = file.begin() + static_cast<std::ptrdiff_t>(at);
    const std::uint32_t crc = Get32(file, at + 8 + size);
    EXPECT_EQ(crc32(0, file.data() + at + 4, size + 4), crc);
    chunks.push_back({std::string(begin + 4, begin + 8), std::vector<std::uint8_t>(begin + 8, begin + 8 + size)});
    at += 12 + size;
  }
  return chunks;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const std::string& type, const std::vector<std::uint8_t>& data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

struct Played {
  std::vector<Image> frames;  // the canvas after each frame
  std::vector<double> seconds;
  std::vector<std::array<unsigned, 4>> rects;  // x, y, width, height
};

// Plays the file: each frame's data as a PNG of its own, put on the canvas.
Played Play(const std::vector<std::uint8_t>& file) {
  const std::vector<Chunk> chunks = Chunks(file);
  Played played;
  EXPECT_EQ(chunks.front().type, "IHDR");
  EXPECT_EQ(chunks[1].type, "acTL");
  EXPECT_EQ(chunks.back().type, "IEND");
  Image canvas;
  canvas.width = Get32(chunks[0].data, 0);
  canvas.height = Get32(chunks[0].data, 4);
  canvas.rgb.assign(std::size_t{canvas.width} * canvas.height * 3, 0);
  std::uint32_t sequence = 0;
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    if (chunks[i].type != "fcTL") continue;
    const auto& c = chunks[i].data;
    EXPECT_EQ(Get32(c, 0), sequence++);
    const unsigned w = Get32(c, 4), h = Get32(c, 8), x = Get32(c, 12), y = Get32(c, 16);
    played.rects.push_back({x, y, w, h});
    played.seconds.push_back(double(c[20] << 8 | c[21]) / double(c[22] << 8 | c[23]));
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr = chunks[0].data;
    for (int k = 0; k < 4; ++k) ihdr[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(w >> (24 - 8 * k));
    for (int k = 0; k < 4; ++k) ihdr[static_cast<std::size_t>(4 + k)] = static_cast<std::uint8_t>(h >> (24 - 8 * k));
    PutChunk(png, "IHDR", ihdr);
    for (std::size_t j = i + 1; j < chunks.size() && chunks[j].type != "fcTL"; ++j) {
      if (chunks[j].type == "IDAT") PutChunk(png, "IDAT", chunks[j].data);
      if (chunks[j].type == "fdAT") {
        EXPECT_EQ(Get32(chunks[j].data, 0), sequence++);
        PutChunk(png, "IDAT", std::vector<std::uint8_t>(chunks[j].data.begin() + 4, chunks[j].data.end()));
      }
    }
    PutChunk(png, "IEND", {});
    std::string error;
    const auto part = hosts::DecodePng(png, error);
    EXPECT_TRUE(part) << error;
    if (!part) return played;
    for (unsigned r = 0; r < h; ++r) {
      std::copy_n(&part->rgb[std::size_t{r} * w * 3], std::size_t{w} * 3,
                  &canvas.rgb[((y + r) * std::size_t{canvas.width} + x) * 3]);
    }
    played.frames.push_back(canvas);
  }
  EXPECT_EQ(Get32(chunks[1].data, 0), played.frames.size());
  return played;
}

Image Solid(unsigned w, unsigned h, std::uint8_t v) {
  Image image;
  image.width = w;
  image.height = h;
  image.rgb.assign(std::size_t{w} * h * 3, v);
  return image;
}

TEST(Apng, PlaysBackEveryFrameWithItsTime) {
  Image a = Solid(40, 30, 0x10);
  Image b = a;
  b.rgb[(5 * 40 + 7) * 3] = 0xFF;  // one dot changes
  Image c = b;
  for (unsigned x = 0; x < 40; ++x) c.rgb[(29 * 40 + x) * 3 + 2] = 0x80;  // the last line
  hosts::ApngWriter apng;
  apng.Add(a, 100);
  apng.Add(b, 20);
  apng.Add(b, 30);  // the same picture: b stays 50 ms
  apng.Add(c, 70'000);
  EXPECT_EQ(apng.Frames(), 3u);
  const Played played = Play(apng.Encode());
  ASSERT_EQ(played.frames.size(), 3u);
  EXPECT_EQ(played.frames[0], a);
  EXPECT_EQ(played.frames[1], b);
  EXPECT_EQ(played.frames[2], c);
  EXPECT_DOUBLE_EQ(played.seconds[0], 0.1);
  EXPECT_DOUBLE_EQ(played.seconds[1], 0.05);
  EXPECT_DOUBLE_EQ(played.seconds[2], 70.0);
  // Later frames hold only the rectangle that changed.
  EXPECT_EQ(played.rects[1], (std::array<unsigned, 4>{7, 5, 1, 1}));
  EXPECT_EQ(played.rects[2], (std::array<unsigned, 4>{0, 29, 40, 1}));
  EXPECT_THROW(apng.Add(Solid(41, 30, 0), 10), std::invalid_argument);
  Image cut = c;
  cut.rgb.resize(cut.rgb.size() / 2);
  EXPECT_THROW(apng.Add(cut, 10), std::invalid_argument);
}

}  // namespace

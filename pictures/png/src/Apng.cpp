// SPDX-License-Identifier: MIT
// APNG: the first frame's PNG chunks with acTL after IHDR, an fcTL before each
// frame, and the IDAT data of every later frame (each encoded by libpng as a
// PNG of its own) moved into fdAT chunks.
#include "pictures/png/Apng.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "pictures/png/Png.h"

namespace hosts {

namespace {

// Keeps an animation as separately compressed PNGs and splices them into one file when asked. Add
// crops each new frame to the part that differs from last_, has EncodePng compress it and stores
// it with its place and time. Encode cuts the stored PNGs back into chunks and writes them again
// with fresh lengths and CRCs; Write puts that result on disk. Encoding changes no state, so more
// frames can be added afterwards. last_ has to stay equal to the picture that the stored frames
// add up to, because the next rectangle is measured against it.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

std::uint32_t Get32(const std::vector<std::uint8_t>& in, std::size_t at) {
  return static_cast<std::uint32_t>(in[at]) << 24 | static_cast<std::uint32_t>(in[at + 1]) << 16 |
         static_cast<std::uint32_t>(in[at + 2]) << 8 | in[at + 3];
}

// The CRC covers the type and the data but not the length, so start is taken after the length is
// written. Eight bytes of data make a chunk of 4 + 4 + 8 + 4 = 20 bytes.
void Chunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data, std::size_t size) {
  Put32(out, static_cast<std::uint32_t>(size));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  if (size) out.insert(out.end(), data, data + size);
  Put32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

struct PngChunk {
  std::string type;
  std::vector<std::uint8_t> data;
};

// Walks the chunks from byte 8, just past the signature; the 12 is a chunk's length, type and CRC
// together. CRCs are dropped unchecked, since Chunk computes new ones. Empty input gives an empty
// list.
std::vector<PngChunk> Chunks(const std::vector<std::uint8_t>& png) {
  std::vector<PngChunk> chunks;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t size = Get32(png, at);
    // The loop condition guarantees at + 12 <= png.size(), so this subtraction cannot wrap.
    if (size > png.size() - at - 12) break;
    chunks.push_back({std::string(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                  png.begin() + static_cast<std::ptrdiff_t>(at + 8)),
                      std::vector<std::uint8_t>(png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                                png.begin() + static_cast<std::ptrdiff_t>(at + 8 + size))});
    at += 12 + size;
  }
  return chunks;
}

// fcTL: where the frame goes and how long it stays (delays above 65.535 s are
// given in hundredths).
void FrameControl(std::vector<std::uint8_t>& out, std::uint32_t& sequence, unsigned x, unsigned y, unsigned w,
                  unsigned h, std::uint64_t ms) {
  std::vector<std::uint8_t> c;
  // fcTL and fdAT chunks share one running number across the file: the first frame's fcTL takes 0,
  // the second frame's fcTL 1 and its first fdAT 2. A gap or a repeat makes the animation invalid.
  Put32(c, sequence++);
  Put32(c, w);
  Put32(c, h);
  Put32(c, x);
  Put32(c, y);
  // The delay is a fraction of two 16-bit numbers: 1500 ms is written as 1500/1000, and 70009 ms
  // as 7000/100, losing the last 9 ms. Anything beyond 655.35 s is capped there.
  if (ms <= 0xFFFF) {
    Put16(c, static_cast<std::uint16_t>(ms));
    Put16(c, 1000);
  } else {
    Put16(c, static_cast<std::uint16_t>(std::min<std::uint64_t>(ms / 10, 0xFFFF)));
    Put16(c, 100);
  }
  c.push_back(0);  // dispose: leave the frame in place
  c.push_back(0);  // blend: replace what is under it
  Chunk(out, "fcTL", c.data(), c.size());
}

}  // namespace

void ApngWriter::Add(const raster::Image& frame, std::uint32_t milliseconds) {
  if (!frames_.empty() && (frame.width != last_.width || frame.height != last_.height)) {
    throw std::invalid_argument("APNG frames must all have the size of the first");
  }
  if (frame.width == 0 || frame.height == 0) throw std::invalid_argument("an APNG frame needs pixels");
  if (frame.rgb.size() != std::size_t{frame.width} * frame.height * 3) {
    throw std::invalid_argument("an APNG frame's pixels must fill its size");
  }
  // The first frame has to cover the whole picture, because its IHDR becomes the size of the
  // animation.
  const raster::Rect changed =
      frames_.empty() ? raster::Rect{0, 0, frame.width, frame.height} : raster::Changed(last_, frame);
  if (changed.empty()) {  // nothing changed: the last frame stays longer
    frames_.back().milliseconds += milliseconds;
    return;
  }
  raster::Image part;
  part.width = changed.width;
  part.height = changed.height;
  part.rgb.resize(std::size_t{part.width} * part.height * 3);
  // Rows of the rectangle lie apart in the full frame but are packed tight in the part. With a
  // frame 100 wide and a rectangle at x 10, y 5, the first row is read from byte (5 * 100 + 10) *
  // 3 = 1530.
  for (unsigned y = 0; y < part.height; ++y) {
    std::memcpy(&part.rgb[std::size_t{y} * part.width * 3],
                &frame.rgb[((changed.y + y) * std::size_t{frame.width} + changed.x) * 3], std::size_t{part.width} * 3);
  }
  frames_.push_back({changed.x, changed.y, part.width, part.height, milliseconds, EncodePng(part)});
  last_ = frame;
}

std::vector<std::uint8_t> ApngWriter::Encode() const {
  std::vector<std::uint8_t> out;
  if (frames_.empty()) return out;
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.assign(kSignature, kSignature + 8);
  std::uint32_t sequence = 0;
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    const Frame& f = frames_[i];
    bool controlled = false;
    for (const PngChunk& c : Chunks(f.png)) {
      // Only the first PNG gives its IHDR and other leading chunks to the file; those of later
      // frames are dropped, which works because EncodePng writes them all as 8-bit RGB. IEND is
      // held back until every frame is out.
      if (i == 0 && c.type != "IDAT" && c.type != "IEND") {
        Chunk(out, c.type.c_str(), c.data.data(), c.data.size());
        if (c.type == "IHDR") {
          std::vector<std::uint8_t> actl;
          Put32(actl, static_cast<std::uint32_t>(frames_.size()));
          Put32(actl, 0);  // plays forever
          Chunk(out, "acTL", actl.data(), actl.size());
        }
      } else if (c.type == "IDAT") {
        // An encoder may split one picture over several IDAT chunks, so the flag lets only the
        // first of them write the frame's fcTL.
        if (!controlled) FrameControl(out, sequence, f.x, f.y, f.width, f.height, f.milliseconds);
        controlled = true;
        if (i == 0) {
          Chunk(out, "IDAT", c.data.data(), c.data.size());
        } else {
          std::vector<std::uint8_t> fdat;
          Put32(fdat, sequence++);
          fdat.insert(fdat.end(), c.data.begin(), c.data.end());
          Chunk(out, "fdAT", fdat.data(), fdat.size());
        }
      }
    }
  }
  Chunk(out, "IEND", nullptr, 0);
  return out;
}

bool ApngWriter::Write(const std::string& path, std::string& error) const {
  const std::vector<std::uint8_t> bytes = Encode();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  const bool ok = f && !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered bytes may reach the disk only at the close, so a failing close counts as a failed
  // write.
  if (f && std::fclose(f) != 0) {
    error = path + ": cannot write";
    return false;
  }
  if (!ok) error = bytes.empty() ? "no frames to write" : path + ": cannot write";
  return ok;
}

}  // namespace hosts

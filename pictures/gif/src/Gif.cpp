// SPDX-License-Identifier: MIT
// GIF89a through giflib's writer: one handle for the screen's header and its
// colour table, written when the file is (the table grows while frames come),
// and one for each frame, whose LZW data is kept. Every frame's handle starts
// with a colour table as large as the colours known then, so its codes are no
// wider than they need to be.
#include "pictures/gif/Gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <stdexcept>

namespace hosts {

namespace {

constexpr unsigned kLargest = 0xFFFF;            // a GIF's sizes are 16-bit
constexpr std::uint64_t kLongestDelay = 0xFFFF;  // hundredths of a second in one frame

std::uint32_t Packed(raster::Rgb c) { return std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b; }

// The bits per index for `count` indices (GIF: 1 to 8).
int BitsFor(std::size_t count) {
  int bits = 1;
  while ((std::size_t{1} << bits) < count) ++bits;
  return bits;
}

int Append(GifFileType* gif, const GifByteType* bytes, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  if (out != nullptr) out->insert(out->end(), bytes, bytes + size);
  return size;
}

struct Closer {
  void operator()(GifFileType* gif) const {
    gif->UserData = nullptr;  // the trailer the close writes is the file's, written once
    EGifCloseFile(gif, nullptr);
  }
};
using Handle = std::unique_ptr<GifFileType, Closer>;

struct MapFree {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using Map = std::unique_ptr<ColorMapObject, MapFree>;

Map MakeMap(const std::vector<raster::Rgb>& colours, std::size_t size) {
  Map map(GifMakeMapObject(1 << BitsFor(size), nullptr));
  if (!map) throw std::bad_alloc();
  for (std::size_t i = 0; i < static_cast<std::size_t>(map->ColorCount); ++i) {
    const raster::Rgb c = i < colours.size() ? colours[i] : raster::Rgb{};
    map->Colors[i] = {c.r, c.g, c.b};
  }
  return map;
}

Handle Open(std::vector<std::uint8_t>* out) {
  int error = 0;
  Handle gif(EGifOpen(out, Append, &error));
  if (!gif) throw std::bad_alloc();
  EGifSetGifVersion(gif.get(), true);
  return gif;
}

void Check(int result, const char* what) {
  if (result != GIF_OK) throw std::runtime_error(std::string("GIF: cannot write ") + what);
}

}  // namespace

std::vector<std::uint8_t> GifWriter::Indices(const raster::Image& frame) {
  std::vector<std::uint8_t> out(std::size_t{frame.width} * frame.height);
  std::uint32_t lastColour = std::numeric_limits<std::uint32_t>::max();
  std::uint8_t lastIndex = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const raster::Rgb c{frame.rgb[3 * i], frame.rgb[3 * i + 1], frame.rgb[3 * i + 2]};
    const std::uint32_t key = Packed(c);
    if (key != lastColour) {
      lastColour = key;
      const auto it = index_.find(key);
      if (it != index_.end()) {
        lastIndex = it->second;
      } else if (colours_.size() < kMostColours) {
        lastIndex = static_cast<std::uint8_t>(colours_.size());
        colours_.push_back(c);
        index_.emplace(key, lastIndex);
      } else {  // the table is full: the nearest colour (not remembered, so the table stays as it is)
        std::uint64_t best = std::numeric_limits<std::uint64_t>::max();
        for (std::size_t k = 0; k < colours_.size(); ++k) {
          const auto d = [](int a, int b) { return static_cast<std::uint64_t>((a - b) * (a - b)); };
          const std::uint64_t dist = d(c.r, colours_[k].r) + d(c.g, colours_[k].g) + d(c.b, colours_[k].b);
          if (dist < best) best = dist, lastIndex = static_cast<std::uint8_t>(k);
        }
      }
    }
    out[i] = lastIndex;
  }
  return out;
}

void GifWriter::Add(const raster::Image& frame, std::uint32_t milliseconds) {
  const bool first = pending_.width == 0;
  if (!first && (frame.width != pending_.width || frame.height != pending_.height)) {
    throw std::invalid_argument("GIF frames must all have the size of the first");
  }
  if (frame.width == 0 || frame.height == 0) throw std::invalid_argument("a GIF frame needs pixels");
  if (frame.width > kLargest || frame.height > kLargest) throw std::invalid_argument("a GIF is at most 65535 dots");
  if (frame.rgb.size() != std::size_t{frame.width} * frame.height * 3) {
    throw std::invalid_argument("a GIF frame's pixels must fill its size");
  }
  if (!first && frame == pending_) {  // nothing changed: the last frame stays longer
    pendingMs_ += milliseconds;
    return;
  }
  std::vector<std::uint8_t> indices = Indices(frame);
  if (!first) {
    encoded_.push_back(EncodePending());
    shown_ = std::move(pending_);
    shownIx_ = std::move(pendingIx_);
    pendingStartMs_ += pendingMs_;
  }
  pending_ = frame;
  pendingIx_ = std::move(indices);
  pendingMs_ = milliseconds;
}

std::vector<std::uint8_t> GifWriter::EncodePending() const {
  // Hundredths from the start of the file, rounded, so the frames' delays add
  // up to the whole time.
  const auto hundredths = [](std::uint64_t ms) { return (ms + 5) / 10; };
  std::uint64_t delay = hundredths(pendingStartMs_ + pendingMs_) - hundredths(pendingStartMs_);

  const raster::Rect r =
      shown_.width == 0 ? raster::Rect{0, 0, pending_.width, pending_.height} : raster::Changed(shown_, pending_);
  // The unchanged dots of the rectangle take an index of their own, past
  // every colour the frame can use.
  const std::size_t transparent = colours_.size();
  std::vector<std::uint8_t> out;
  Handle gif = Open(nullptr);  // the screen's header is written with the file's
  Check(
      EGifPutScreenDesc(gif.get(), static_cast<int>(pending_.width), static_cast<int>(pending_.height), 8, 0, nullptr),
      "the screen");
  const Map codes = MakeMap({}, transparent + 1);
  // The codes' width comes from the screen's table, which this handle only
  // borrows: it is given back before the handle goes, however it goes.
  struct Borrowed {
    GifFileType* gif;
    ~Borrowed() { gif->SColorMap = nullptr; }
  } borrowed{gif.get()};
  gif->SColorMap = codes.get();
  gif->UserData = &out;
  std::vector<GifPixelType> line(r.width);
  bool firstBlock = true;
  do {
    // A delay longer than a frame holds goes on in frames of one unchanged dot.
    const std::uint64_t part = std::min(delay, kLongestDelay);
    delay -= part;
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = static_cast<int>(part);
    gcb.TransparentColor = shown_.width == 0 && firstBlock ? NO_TRANSPARENT_COLOR : static_cast<int>(transparent);
    GifByteType ext[4];
    const std::size_t size = EGifGCBToExtension(&gcb, ext);
    Check(EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(size), ext), "a frame's delay");
    if (firstBlock) {
      Check(EGifPutImageDesc(gif.get(), static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                             static_cast<int>(r.height), false, nullptr),
            "a frame");
      for (unsigned y = 0; y < r.height; ++y) {
        for (unsigned x = 0; x < r.width; ++x) {
          const std::size_t at = std::size_t{r.y + y} * pending_.width + r.x + x;
          const bool same = !shownIx_.empty() && shownIx_[at] == pendingIx_[at];
          line[x] = static_cast<GifPixelType>(same ? transparent : pendingIx_[at]);
        }
        Check(EGifPutLine(gif.get(), line.data(), static_cast<int>(r.width)), "a frame's dots");
      }
    } else {
      Check(EGifPutImageDesc(gif.get(), 0, 0, 1, 1, false, nullptr), "a frame");
      GifPixelType dot = static_cast<GifPixelType>(transparent);
      Check(EGifPutLine(gif.get(), &dot, 1), "a frame's dots");
    }
    firstBlock = false;
  } while (delay > 0);
  return out;
}

std::vector<std::uint8_t> GifWriter::Encode() const {
  std::vector<std::uint8_t> out;
  if (pending_.width == 0) return out;
  {
    Handle gif = Open(&out);
    const Map table = MakeMap(colours_, colours_.size() + 1);
    Check(EGifPutScreenDesc(gif.get(), static_cast<int>(pending_.width), static_cast<int>(pending_.height), 8, 0,
                            table.get()),
          "the screen");
    // Played forever (the loop count of the application extension every player knows).
    static const GifByteType kLoopName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kForever[] = {1, 0, 0};
    Check(EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE), "the loop");
    Check(EGifPutExtensionBlock(gif.get(), sizeof kLoopName, kLoopName), "the loop");
    Check(EGifPutExtensionBlock(gif.get(), sizeof kForever, kForever), "the loop");
    Check(EGifPutExtensionTrailer(gif.get()), "the loop");
  }
  for (const auto& frame : encoded_) out.insert(out.end(), frame.begin(), frame.end());
  const std::vector<std::uint8_t> last = EncodePending();
  out.insert(out.end(), last.begin(), last.end());
  out.push_back(';');  // the trailer
  return out;
}

bool GifWriter::Write(const std::string& path, std::string& error) const {
  const std::vector<std::uint8_t> bytes = Encode();
  if (bytes.empty()) {
    error = "no frames to write";
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  const bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if ((f && std::fclose(f) != 0) || !ok) {
    error = path + ": cannot write";
    return false;
  }
  return true;
}

}  // namespace hosts

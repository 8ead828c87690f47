// SPDX-License-Identifier: MIT
// An animated GIF played back through giflib's reader, as a viewer shows it:
// the canvas after each frame and how long it stays.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "pictures/raster/Renderer.h"

namespace vu_test {

// PlayGif decodes a GIF held in memory and paints each image onto one lasting canvas, and
// GifFrameAt adds up the delays to find the frame for a moment. `frames`, `hundredths` and `rects`
// grow together, so one index means the same frame in all three. Check `ok` first: a dot or
// disposal mode the player can't handle clears it, yet the lists are still filled.
struct GifPlayed {
  bool ok = false;
  int loops = -1;  // the NETSCAPE2.0 loop count (0: forever), -1 when absent
  std::size_t globalColours = 0;
  std::vector<hosts::raster::Image> frames;
  std::vector<unsigned> hundredths;  // each frame's delay
  std::vector<hosts::raster::Rect> rects;
};

inline GifPlayed PlayGif(const std::vector<std::uint8_t>& file) {
  struct Reader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
  } reader{&file};
  const InputFunc read = [](GifFileType* gif, GifByteType* out, int n) {
    auto* r = static_cast<Reader*>(gif->UserData);
    // Near the end giflib may ask for more than is left: at byte 10 of 12, a request for 5 gets 2.
    // `at` never passes the size, so the subtraction cannot wrap.
    const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(n), r->bytes->size() - r->at);
    std::memcpy(out, r->bytes->data() + r->at, take);
    r->at += take;
    return static_cast<int>(take);
  };
  GifPlayed played;
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, read, &error);
  if (gif == nullptr) return played;
  if (DGifSlurp(gif) == GIF_OK && gif->SColorMap != nullptr) {
    played.ok = true;
    played.globalColours = static_cast<std::size_t>(gif->SColorMap->ColorCount);
    // The reader keeps the blocks before the first image with that image.
    const int count = gif->ImageCount > 0 ? gif->SavedImages[0].ExtensionBlockCount : 0;
    // The loop count sits in the block after the NETSCAPE2.0 one, so blocks are looked at in
    // pairs.
    for (int b = 0; b + 1 < count; ++b) {
      const ExtensionBlock* e = gif->SavedImages[0].ExtensionBlocks;
      if (e[b].Function == APPLICATION_EXT_FUNC_CODE && e[b].ByteCount == 11 &&
          std::memcmp(e[b].Bytes, "NETSCAPE2.0", 11) == 0 && e[b + 1].ByteCount == 3) {
        // Low byte first: 2Ch, 01h is 300.
        played.loops = e[b + 1].Bytes[1] | e[b + 1].Bytes[2] << 8;
      }
    }
    hosts::raster::Image canvas;
    canvas.width = static_cast<unsigned>(gif->SWidth);
    canvas.height = static_cast<unsigned>(gif->SHeight);
    canvas.rgb.assign(std::size_t{canvas.width} * canvas.height * 3, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& image = gif->SavedImages[i];
      GraphicsControlBlock gcb{};
      // Zero would make palette index 0 transparent; this constant is -1, which no raster byte
      // equals.
      gcb.TransparentColor = NO_TRANSPARENT_COLOR;
      DGifSavedExtensionToGCB(gif, i, &gcb);
      const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
      const GifImageDesc& d = image.ImageDesc;
      for (int y = 0; y < d.Height; ++y) {
        for (int x = 0; x < d.Width; ++x) {
          const int index = image.RasterBits[y * d.Width + x];
          if (index == gcb.TransparentColor) continue;
          if (index >= map->ColorCount || d.Left + x >= gif->SWidth || d.Top + y >= gif->SHeight) {
            played.ok = false;
            continue;
          }
          const std::size_t at = (std::size_t(d.Top + y) * canvas.width + std::size_t(d.Left + x)) * 3;
          canvas.rgb[at] = map->Colors[index].Red;
          canvas.rgb[at + 1] = map->Colors[index].Green;
          canvas.rgb[at + 2] = map->Colors[index].Blue;
        }
      }
      // The canvas is never restored between images, so only modes that leave the picture standing
      // play correctly.
      if (gcb.DisposalMode != DISPOSE_DO_NOT && gcb.DisposalMode != DISPOSAL_UNSPECIFIED) played.ok = false;
      played.frames.push_back(canvas);
      played.hundredths.push_back(static_cast<unsigned>(gcb.DelayTime));
      played.rects.push_back({unsigned(d.Left), unsigned(d.Top), unsigned(d.Width), unsigned(d.Height)});
    }
  }
  DGifCloseFile(gif, &error);
  return played;
}

// The frame showing at `hundredths` from the start.
inline const hosts::raster::Image* GifFrameAt(const GifPlayed& played, std::uint64_t hundredths) {
  std::uint64_t t = 0;
  for (std::size_t i = 0; i < played.frames.size(); ++i) {
    t += played.hundredths[i];
    // A frame's end belongs to the next: with delays 15, 2 and 100, moment 14 is frame 0, 15 is
    // frame 1, and 117 gives null.
    if (hundredths < t) return &played.frames[i];
  }
  return nullptr;
}

}  // namespace vu_test

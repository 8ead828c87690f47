// SPDX-License-Identifier: MIT
// The fonts built at build time, compiled in (see EmbedBlob.cmake).
#include <cstdlib>

#include "pictures/raster/Font.h"

namespace hosts::raster {

extern const std::uint8_t kCp437FontBlob[];
extern const std::size_t kCp437FontBlobBytes;

const FontSet& Cp437Fonts() {
  static const FontSet fonts = [] {
    auto set = FontSetFromBytes({kCp437FontBlob, kCp437FontBlobBytes});
    if (!set) std::abort();  // the build made a blob of the wrong size
    return *set;
  }();
  return fonts;
}

}  // namespace hosts::raster

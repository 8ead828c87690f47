// SPDX-License-Identifier: MIT
// The PNG codec under Png.cpp: libpng where the build has it, else a codec of
// our own on zlib (a build for Windows here, which has zlib but no libpng).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pictures/raster/Renderer.h"

namespace hosts::png_codec {

// `image` (its size checked by the caller) as an 8-bit RGB PNG.
bool Encode(const raster::Image& image, std::vector<std::uint8_t>& out);
// A PNG as 8-bit RGB; nullopt with `error` ("<what>: why") when it is none.
std::optional<raster::Image> Decode(const std::uint8_t* png, std::size_t size, const std::string& what,
                                    std::string& error);
std::optional<raster::Image> DecodeFile(const std::string& path, std::string& error);

}  // namespace hosts::png_codec

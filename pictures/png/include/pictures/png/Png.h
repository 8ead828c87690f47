// SPDX-License-Identifier: MIT
// Pictures of the screen as PNG files, through libpng.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pictures/raster/Renderer.h"

namespace hosts {

// Writes `image` as an 8-bit RGB PNG. False with `error` set when it fails.
bool WritePng(const raster::Image& image, const std::string& path, std::string& error);
// The PNG file's bytes.
std::vector<std::uint8_t> EncodePng(const raster::Image& image);
// Reads a PNG of any kind as 8-bit RGB (alpha dropped); nullopt with `error`
// set when it is not a PNG.
std::optional<raster::Image> ReadPng(const std::string& path, std::string& error);
std::optional<raster::Image> DecodePng(const std::vector<std::uint8_t>& png, std::string& error);

// FNV-1a over the decoded pixels and the size, for golden pictures: it
// changes with any dot and not with how the PNG was compressed.
std::uint64_t PixelHash(const raster::Image& image);

}  // namespace hosts

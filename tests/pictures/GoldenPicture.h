// SPDX-License-Identifier: MIT
// Golden pictures: the hash of a picture's decoded pixels, kept in
// tests/pictures/golden/<name>.txt. A picture that differs is written as a PNG
// into the build tree for a person to look at; VU_UPDATE_PICTURES=1 rewrites
// the goldens (and writes every PNG) instead. The hashes follow the fonts
// Debian ships: a new console-setup with other glyphs changes them.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "pictures/png/Png.h"

namespace pictures_test {

inline std::string HashLine(const hosts::raster::Image& image) {
  char line[80];
  std::snprintf(line, sizeof line, "%ux%u %016llx\n", image.width, image.height,
                static_cast<unsigned long long>(hosts::PixelHash(image)));
  return line;
}

inline void ExpectPicture(const hosts::raster::Image& image, const std::string& name) {
  const std::filesystem::path golden = std::filesystem::path(VU_PICTURES_GOLDEN_DIR) / (name + ".txt");
  const std::filesystem::path kept = std::filesystem::path(VU_PICTURES_OUT_DIR) / (name + ".png");
  const std::string actual = HashLine(image);
  const bool update = std::getenv("VU_UPDATE_PICTURES") != nullptr;
  std::string expected;
  if (std::ifstream in(golden); in) {
    std::stringstream s;
    s << in.rdbuf();
    expected = s.str();
  }
  if (update || actual != expected) {
    std::filesystem::create_directories(kept.parent_path());
    std::string error;
    EXPECT_TRUE(hosts::WritePng(image, kept.string(), error)) << error;
  }
  if (update) {
    std::ofstream(golden) << actual;
    return;
  }
  EXPECT_EQ(actual, expected) << name << ": the picture differs from its golden; see " << kept;
}

}  // namespace pictures_test

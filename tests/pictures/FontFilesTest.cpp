// SPDX-License-Identifier: MIT
// The font readers on Debian's own files (console-setup-linux,
// xfonts-terminus-dos), and on damaged copies of them.
#include <gtest/gtest.h>

#include "pictures/fontgen/FontFiles.h"

namespace {

const std::string kConsole = VU_CONSOLEFONTS_DIR;
const std::string kX11 = VU_X11_FONTS_DIR;

// 'A' as both VGA fonts draw it, lines 2-11 of 16 (the shape IBM's ROM has).
const std::vector<std::uint8_t> kVgaA = {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE,
                                         0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00};

TEST(FontFiles, Psf1WithItsUnicodeTable) {
  std::string error;
  const auto font = fontgen::LoadFont(kConsole + "/Uni2-VGA16.psf.gz", error);
  ASSERT_TRUE(font) << error;
  EXPECT_EQ(font->width, 8u);
  EXPECT_EQ(font->height, 16u);
  EXPECT_EQ(font->glyphs.size(), 512u);
  ASSERT_TRUE(font->byUnicode.count(U'A'));
  EXPECT_EQ(font->glyphs[font->byUnicode.at(U'A')], kVgaA);
  // Several code points may share a glyph: the box corner and its look-alike.
  ASSERT_TRUE(font->byUnicode.count(U'┐'));
  EXPECT_FALSE(font->byUnicode.count(U'☺'));  // lacking, as measured on Debian 12
}

TEST(FontFiles, Psf2) {
  std::string error;
  const auto font = fontgen::LoadFont(kConsole + "/Uni2-TerminusBold16.psf.gz", error);
  ASSERT_TRUE(font) << error;
  EXPECT_EQ(font->height, 16u);
  ASSERT_TRUE(font->byUnicode.count(U'▶'));
  ASSERT_TRUE(font->byUnicode.count(U'A'));
  int dots = 0;
  for (const std::uint8_t line : font->glyphs[font->byUnicode.at(U'A')]) dots += __builtin_popcount(line);
  EXPECT_GT(dots, 10);
}

TEST(FontFiles, PcfByEncoding) {
  for (const unsigned height : {14u, 16u}) {
    std::string error;
    const auto font = fontgen::LoadFont(kX11 + "/ter-u" + std::to_string(height) + "n_ibm437.pcf.gz", error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->height, height);
    EXPECT_EQ(font->width, 8u);
    unsigned codes = 0;
    for (unsigned code = 1; code < 256; ++code) codes += font->byCode.count(code) ? 1u : 0u;
    EXPECT_GE(codes, 250u);  // all but a few of the pictures in 01h-1Fh
    // Full block: every line lit; lower half block: only the lower lines.
    const auto& block = font->glyphs[font->byCode.at(0xDB)];
    for (const std::uint8_t line : block) EXPECT_EQ(line, 0xFF);
    const auto& lower = font->glyphs[font->byCode.at(0xDC)];
    EXPECT_EQ(lower.front(), 0x00);
    EXPECT_EQ(lower.back(), 0xFF);
  }
}

TEST(FontFiles, DamagedFilesAreRefusedNotOverrun) {
  std::string error;
  for (const std::string& path :
       {kConsole + "/Uni2-VGA8.psf.gz", kConsole + "/Uni2-TerminusBold16.psf.gz", kX11 + "/ter-u14n_ibm437.pcf.gz"}) {
    const std::vector<std::uint8_t> whole = fontgen::ReadFontFile(path, error);
    ASSERT_FALSE(whole.empty()) << error;
    const bool pcf = whole[0] == 1;
    // Cut short anywhere, or with a byte of the headers changed: an error or
    // a font, never a read past the data (the sanitizer builds watch).
    for (std::size_t cut = 0; cut < whole.size(); cut += cut < 256 ? 1 : 97) {
      const std::span<const std::uint8_t> part(whole.data(), cut);
      (void)(pcf ? fontgen::ParsePcf(part, error) : fontgen::ParsePsf(part, error));
    }
    for (std::size_t at = 0; at < 200 && at < whole.size(); ++at) {
      std::vector<std::uint8_t> bent = whole;
      bent[at] = static_cast<std::uint8_t>(bent[at] ^ 0xA5);
      (void)(pcf ? fontgen::ParsePcf(bent, error) : fontgen::ParsePsf(bent, error));
    }
  }
  EXPECT_FALSE(fontgen::ParsePsf(std::vector<std::uint8_t>{0x36, 0x04, 0x00}, error));
  EXPECT_FALSE(fontgen::LoadFont(kConsole + "/no-such-font.psf.gz", error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace

// SPDX-License-Identifier: MIT
// Code page 437, the character set of the adapter's character generator.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "adapter/Utf8.h"

namespace adapter {

// Unicode for every code: 01h-1Fh and 7Fh as the glyphs the adapter draws
// (☺ ... ▼, ⌂), 00h as U+0000 and FFh as U+00A0.
extern const std::array<char32_t, 256> kCp437ToUnicode;

// The code point to draw for a cell: like kCp437ToUnicode, but 00h and FFh,
// which the adapter shows as blanks, become U+0020.
char32_t Cp437Glyph(std::uint8_t code);

// The CP437 code of a code point, if the code page has it. ASCII (U+0000 to
// U+007F) keeps its byte value; besides the table this accepts U+03B2 (β) for E1h and U+2208 (∈) for EEh, variants in
// use.
std::optional<std::uint8_t> UnicodeToCp437(char32_t cp);

// UTF-8 text to CP437 bytes. Characters the code page lacks, and each
// malformed piece of UTF-8 (see Utf8.h), become `replacement`.
std::string Utf8ToCp437(std::string_view utf8, char replacement = '?');

// CP437 bytes to UTF-8 text, each code as its glyph (Cp437Glyph).
std::string Cp437ToUtf8(std::string_view cp437);

}  // namespace adapter

// SPDX-License-Identifier: MIT
#include "adapter/Utf8.h"

#include <cstdint>

namespace adapter {

Utf8Step DecodeUtf8(std::string_view in, bool final) {
  using Kind = Utf8Step::Kind;
  if (in.empty()) return {};
  const auto lead = static_cast<std::uint8_t>(in[0]);
  if (lead < 0x80) return {Kind::Char, lead, 1};
  // The length a lead byte starts and the range its second byte must be in:
  // the narrow ranges exclude overlong forms, surrogates and values past
  // U+10FFFF. C0, C1 and F5-FF start nothing.
  std::size_t len = 0;
  std::uint8_t lo = 0x80, hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return {Kind::Malformed, 0, 1};
  }
  char32_t cp = lead & (0x7Fu >> len);
  for (std::size_t i = 1; i < len; ++i) {
    if (i >= in.size()) return final ? Utf8Step{Kind::Malformed, 0, i} : Utf8Step{};
    const auto b = static_cast<std::uint8_t>(in[i]);
    if (b < lo || b > hi) return {Kind::Malformed, 0, i};
    lo = 0x80;
    hi = 0xBF;
    cp = cp << 6 | (b & 0x3Fu);
  }
  return {Kind::Char, cp, len};
}

void AppendUtf8(std::string& out, char32_t cp) {
  auto put = [&out](unsigned v) { out.push_back(static_cast<char>(v)); };
  if (cp < 0x80) {
    put(cp);
  } else if (cp < 0x800) {
    put(0xC0 | (cp >> 6));
    put(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    put(0xE0 | (cp >> 12));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  } else {
    put(0xF0 | (cp >> 18));
    put(0x80 | ((cp >> 12) & 0x3F));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  }
}

}  // namespace adapter

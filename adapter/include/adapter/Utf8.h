// SPDX-License-Identifier: MIT
// UTF-8, decoded one character at a time from bytes that may still be
// arriving (keys from a terminal) or all there (text given to the library).
//
// Malformed input is never a character: a byte that starts no sequence, an
// overlong form (C0 AF for '/'), a surrogate (ED A0 80), a value past
// U+10FFFF and a sequence cut short each decode as Malformed, taking the
// longest start of a sequence that could still have been valid (at least one
// byte), as the Unicode standard recommends. The byte that broke a sequence
// is never taken with it, so what follows decodes as itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace adapter {

struct Utf8Step {
  enum class Kind { Char, Malformed, NeedMore };
  Kind kind = Kind::NeedMore;
  char32_t cp = 0;        // the character when Char
  std::size_t bytes = 0;  // bytes taken (0 when NeedMore)
};

// Decodes the character at the start of `in`. With `final` false a sequence
// that `in` cuts short is NeedMore (more bytes may come); with it true it is
// Malformed. An empty `in` is NeedMore.
Utf8Step DecodeUtf8(std::string_view in, bool final = true);

// Appends the UTF-8 form of `cp` to `out`.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace adapter

// A small fixed buffer for one control sequence being built, and the number
// helpers the sequence writers share.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstring>
#include <string>

namespace hosts::term {

struct Seq {
  char data[64];
  std::size_t size = 0;
  // Every sequence built here is far shorter than the buffer; the bound keeps
  // it so whatever the numbers.
  void Add(char c) {
    if (size < sizeof data) data[size++] = c;
  }
  void Add(const char* s) {
    while (*s) Add(*s++);
  }
  // A sequence of at most kMax bytes: copied as kMax, a fixed-size copy the
  // compiler inlines.
  template <std::size_t kMax = 16>
  void AddShort(const Seq& s) {
    static_assert(kMax <= sizeof data);
    if (s.size <= kMax && sizeof data - size >= kMax) {
      std::memcpy(data + size, s.data, kMax);
      size += s.size;
    } else {
      Add(s);
    }
  }
  void Add(const Seq& s) {
    const std::size_t n = s.size < sizeof data - size ? s.size : sizeof data - size;
    std::memcpy(data + size, s.data, n);
    size += n;
  }
  void Num(int n) {
    auto [end, ec] = std::to_chars(data + size, data + sizeof data, n);
    (void)ec;
    size = static_cast<std::size_t>(end - data);
  }
};

inline void AppendNumber(std::string& out, int n) {
  char buf[12];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  (void)ec;
  out.append(buf, end);
}

inline std::size_t Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

}  // namespace hosts::term

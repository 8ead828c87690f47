// SPDX-License-Identifier: MIT
// A small fixed buffer for one control sequence being built, and the number
// helpers the sequence writers share.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstring>
#include <string>

namespace hosts::term {

struct Seq {
  static constexpr std::size_t kCapacity = 64;
  // Every sequence built here is far shorter than kCapacity; the bound keeps
  // it so whatever the numbers.
  Seq() = default;
  // Built straight into `at`, which has room for kCapacity bytes: the bytes
  // of a run go out where they are made, never read back and copied.
  explicit Seq(char* at) : data(at) {}
  Seq(const Seq& s) : size(s.size) { std::memcpy(own_, s.data, s.size); }
  Seq& operator=(const Seq& s) {
    if (this != &s) {
      std::memmove(data, s.data, s.size);
      size = s.size;
    }
    return *this;
  }

  void Add(char c) {
    if (size < kCapacity) data[size++] = c;
  }
  void Add(const char* s) {
    while (*s) Add(*s++);
  }
  // A sequence of at most kMax bytes: copied as kMax, a fixed-size copy the
  // compiler inlines.
  template <std::size_t kMax = 16>
  void AddShort(const Seq& s) {
    static_assert(kMax <= kCapacity);
    if (s.size <= kMax && kCapacity - size >= kMax) {
      std::memcpy(data + size, s.data, kMax);
      size += s.size;
    } else {
      Add(s);
    }
  }
  void Add(const Seq& s) {
    const std::size_t n = s.size < kCapacity - size ? s.size : kCapacity - size;
    std::memcpy(data + size, s.data, n);
    size += n;
  }
  void Num(int n) {
    auto [end, ec] = std::to_chars(data + size, data + kCapacity, n);
    (void)ec;
    size = static_cast<std::size_t>(end - data);
  }

 private:
  char own_[kCapacity];

 public:
  char* data = own_;
  std::size_t size = 0;
};

inline void AppendNumber(std::string& out, int n) {
  char buf[12];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  (void)ec;
  out.append(buf, end);
}

inline std::size_t Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

}  // namespace hosts::term

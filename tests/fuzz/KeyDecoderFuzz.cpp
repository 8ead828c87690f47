// SPDX-License-Identifier: MIT
// The key decoder on any bytes, cut anywhere and arriving at any time: it must
// not crash or stall, must give only keys a US keyboard's BIOS reports, and
// must have nothing left waiting once its deadlines have passed. And the same
// bytes read at once and in random pieces (within the timeout) give the same
// keys, reports and modifiers.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "hosts/terminal/KeyDecoder.h"
#include "pc/Keys.h"

namespace {

using hosts::term::KeyDecoder;
using hosts::term::TermInput;
using pc::keys::Key;

// Every key word INT 16h AH=10h gives on a US keyboard, built from the
// keyboard's tables (not from the decoder).
std::set<std::uint16_t> BiosKeys() {
  std::set<std::uint16_t> keys;
  for (int ch = 0; ch < 0x80; ++ch) {
    const auto key = pc::keys::ForAscii(static_cast<char>(ch));
    if (!key) continue;
    keys.insert(*key);
    keys.insert(static_cast<std::uint16_t>(*key & 0xFF00));  // Alt with the same key: scan:00
  }
  for (int ch = 1; ch < 0x100; ++ch) keys.insert(Key(0, static_cast<std::uint8_t>(ch)));  // Alt+keypad digits
  for (int scan = 0x78; scan <= 0x83; ++scan) keys.insert(Key(static_cast<std::uint8_t>(scan), 0));  // Alt+1..0, -, =
  for (int scan = 0x3B; scan <= 0x44; ++scan) keys.insert(Key(static_cast<std::uint8_t>(scan), 0));  // F1-F10
  for (int scan = 0x54; scan <= 0x71; ++scan)
    keys.insert(Key(static_cast<std::uint8_t>(scan), 0));  // with Shift, Ctrl, Alt
  for (int scan = 0x85; scan <= 0x8C; ++scan) keys.insert(Key(static_cast<std::uint8_t>(scan), 0));  // F11, F12
  // The cursor block: grey scan, Ctrl scan, Alt scan, the keypad digit.
  struct Cursor {
    std::uint8_t scan, ctrl, alt;
    char digit;
  };
  for (const Cursor c : {Cursor{0x47, 0x77, 0x97, '7'}, Cursor{0x48, 0x8D, 0x98, '8'}, Cursor{0x49, 0x84, 0x99, '9'},
                         Cursor{0x4B, 0x73, 0x9B, '4'}, Cursor{0x4D, 0x74, 0x9D, '6'}, Cursor{0x4F, 0x75, 0x9F, '1'},
                         Cursor{0x50, 0x91, 0xA0, '2'}, Cursor{0x51, 0x76, 0xA1, '3'}, Cursor{0x52, 0x92, 0xA2, '0'},
                         Cursor{0x53, 0x93, 0xA3, '.'}}) {
    for (const int low : {0x00, 0xE0}) {
      keys.insert(Key(c.scan, static_cast<std::uint8_t>(low)));
      keys.insert(Key(c.ctrl, static_cast<std::uint8_t>(low)));
    }
    keys.insert(Key(c.alt, 0));
    keys.insert(Key(c.scan, static_cast<std::uint8_t>(c.digit)));
  }
  // The rest of the keypad, Ctrl+Enter, Ctrl+Backspace, Ctrl+2, Ctrl+Tab, Alt+Tab, Ctrl+[ \ ] 6 -.
  for (const int k :
       {0x4C00, 0x8F00, 0xE00D, 0xE00A, 0xA600, 0xE02F, 0x9500, 0xA400, 0x372A, 0x9600, 0x3700, 0x4A2D, 0x8E00, 0x4A00,
        0x4E2B, 0x9000, 0x4E00, 0x1C0A, 0x0E7F, 0x0300, 0x9400, 0xA500, 0x1A1B, 0x2B1C, 0x1B1D, 0x071E, 0x0C1F}) {
    keys.insert(static_cast<std::uint16_t>(k));
  }
  return keys;
}

const std::set<std::uint16_t>& Valid() {
  static const std::set<std::uint16_t> keys = BiosKeys();
  return keys;
}

void Check(const std::vector<std::uint16_t>& keys) {
  for (const std::uint16_t key : keys) {
    if (Valid().count(key) == 0) {
      std::fprintf(stderr, "the decoder gave %04X, which no key of the keyboard gives\n", key);
      std::abort();
    }
  }
}

void Check(const std::vector<TermInput>& in) {
  std::vector<std::uint16_t> keys;
  for (const TermInput& i : in) {
    if (i.kind == TermInput::Kind::Key) keys.push_back(i.key);
    if (i.kind == TermInput::Kind::Mouse && (i.mouse.row < 0 || i.mouse.col < 0 || i.mouse.button > 3)) {
      std::fprintf(stderr, "a mouse report at %d,%d with button %d\n", i.mouse.row, i.mouse.col, i.mouse.button);
      std::abort();
    }
  }
  Check(keys);
}

// All of `bytes` in one read and in pieces cut where `rng` says, at the same
// time, then the timeout: the same input both ways.
void CheckSplit(std::string_view bytes, bool kitty, std::minstd_rand& rng) {
  KeyDecoder whole, split;
  whole.SetKeyboardProtocol(kitty);
  split.SetKeyboardProtocol(kitty);
  std::vector<TermInput> a, b;
  whole.Feed(bytes, 0, a);
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::size_t n = std::min<std::size_t>(1 + rng() % 9, bytes.size() - pos);
    split.Feed(bytes.substr(pos, n), 0, b);
    pos += n;
  }
  whole.Expire(KeyDecoder::kEscTimeout, a);
  split.Expire(KeyDecoder::kEscTimeout, b);
  Check(a);
  if (a != b) {
    std::fprintf(stderr, "%zu inputs at once, %zu in pieces\n", a.size(), b.size());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::minstd_rand rng(static_cast<unsigned>(size));
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckSplit(bytes, size > 0 && (data[0] & 1) != 0, rng);
  }
  FuzzedDataProvider in(data, size);
  KeyDecoder decoder;
  std::vector<std::uint16_t> keys;
  std::uint64_t now = in.ConsumeIntegralInRange<std::uint64_t>(0, 1'000'000);
  while (in.remaining_bytes() > 0) {
    // Gaps around the Esc timeout matter most: a microsecond short, exact, a microsecond over.
    const std::uint64_t t = KeyDecoder::kEscTimeout;
    switch (in.ConsumeIntegralInRange<int>(0, 5)) {
      case 0: break;
      case 1: now += t - 1; break;
      case 2: now += t; break;
      case 3: now += t + 1; break;
      default: now += in.ConsumeIntegralInRange<std::uint64_t>(0, 2 * t); break;
    }
    keys.clear();
    if (in.ConsumeBool()) {
      const std::string bytes = in.ConsumeRandomLengthString(64);
      decoder.Feed(bytes, now, keys);
    } else {
      decoder.Expire(now, keys);
    }
    Check(keys);
    if (const auto deadline = decoder.Deadline()) {
      if (*deadline < now) {
        std::fprintf(stderr, "the deadline %llu is already past at %llu\n", static_cast<unsigned long long>(*deadline),
                     static_cast<unsigned long long>(now));
        std::abort();
      }
    }
  }
  // However it ended, expiring at each deadline empties the decoder within a
  // few rounds (a sequence cut off, then a paste that stalled), every
  // deadline later than the one before: a host waiting for them never spins.
  for (int round = 0; const auto deadline = decoder.Deadline(); ++round) {
    if (round == 4) {
      std::fprintf(stderr, "something still waits after %d deadlines\n", round);
      std::abort();
    }
    keys.clear();
    decoder.Expire(*deadline, keys);
    Check(keys);
    if (const auto next = decoder.Deadline(); next && *next <= *deadline) {
      std::fprintf(stderr, "the deadline did not move on from %llu\n", static_cast<unsigned long long>(*deadline));
      std::abort();
    }
  }
  return 0;
}

// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "hosts/terminal/KeyDecoder.h"
#include "pc/Input.h"
#include "pc/UsKeyboard.h"

namespace {

using hosts::term::KeyDecoder;
using hosts::term::MouseReport;
using hosts::term::TermInput;
using Keys = std::vector<std::uint16_t>;
using Inputs = std::vector<TermInput>;
// What users see (README): a lone Esc is the Esc key once 50 ms pass without
// more bytes, and a paste that stalls for a second ends.
constexpr std::uint64_t kTimeout = 50'000;
constexpr std::uint64_t kPasteStall = 1'000'000;

std::string Printable(std::string_view bytes) {
  std::string s;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b == 0x1B) s += "ESC ";
    else if (b < 0x20 || b >= 0x7F) s += "\\x" + std::to_string(b) + " ";
    else s += c;
  }
  return s;
}

// All of it in one read, then the timeout passes.
Keys Decode(std::string_view bytes) {
  KeyDecoder d;
  Keys keys;
  d.Feed(bytes, 1000, keys);
  d.Expire(1000 + kTimeout, keys);
  return keys;
}

// One byte per read, 1 ms apart.
Keys DecodeSplit(std::string_view bytes) {
  KeyDecoder d;
  Keys keys;
  std::uint64_t t = 1000;
  for (char c : bytes) d.Feed(std::string_view(&c, 1), t += 1000, keys);
  d.Expire(t + kTimeout, keys);
  return keys;
}

// Everything decoded, all of it in one read, then one byte per read, then
// in random pieces: the same however it is read, or the test fails.
Inputs DecodeAll(std::string_view bytes, bool kitty = false) {
  const auto run = [&](auto feed) {
    KeyDecoder d;
    d.SetKeyboardProtocol(kitty);
    Inputs out;
    feed(d, out);
    d.Expire(1'000'000, out);
    return out;
  };
  const Inputs whole = run([&](KeyDecoder& d, Inputs& out) { d.Feed(bytes, 1000, out); });
  const Inputs bytewise = run([&](KeyDecoder& d, Inputs& out) {
    for (char c : bytes) d.Feed(std::string_view(&c, 1), 1000, out);
  });
  EXPECT_EQ(bytewise, whole) << "one byte per read: " << Printable(bytes);
  std::mt19937 rng(static_cast<unsigned>(bytes.size()));
  const Inputs pieces = run([&](KeyDecoder& d, Inputs& out) {
    for (std::size_t pos = 0; pos < bytes.size();) {
      const std::size_t n = std::min<std::size_t>(1 + rng() % 7, bytes.size() - pos);
      d.Feed(bytes.substr(pos, n), 1000, out);
      pos += n;
    }
  });
  EXPECT_EQ(pieces, whole) << "in random pieces: " << Printable(bytes);
  return whole;
}

TermInput KeyIn(std::uint16_t key, std::uint16_t held = 0, std::optional<std::uint8_t> locks = std::nullopt) {
  return {.kind = TermInput::Kind::Key, .key = key, .held = held, .locks = locks};
}
TermInput HeldIn(std::uint16_t held, std::optional<std::uint8_t> locks = std::nullopt) {
  return {.kind = TermInput::Kind::Modifiers, .held = held, .locks = locks};
}
TermInput MouseIn(MouseReport::Action action, std::uint8_t button, int row, int col, std::uint16_t held = 0) {
  return {.kind = TermInput::Kind::Mouse, .held = held, .mouse = {action, button, row, col}};
}

struct Case {
  std::string_view bytes;
  Keys keys;
};

// clang-format off
const Case kCases[] = {
    // Typing
    {"a", {0x1E61}}, {"A", {0x1E41}}, {"z", {0x2C7A}}, {"1", {0x0231}}, {"!", {0x0221}}, {"@", {0x0340}},
    {"~", {0x297E}}, {"/", {0x352F}}, {"?", {0x353F}}, {" ", {0x3920}},
    {"\r", {0x1C0D}}, {"\x7f", {0x0E08}}, {"\b", {0x0E08}}, {"\t", {0x0F09}}, {"\x1b[Z", {0x0F00}},
    // Ctrl
    {"\x01", {0x1E01}}, {"\x1a", {0x2C1A}}, {"\n", {0x240A}}, {std::string_view("\0", 1), {0x0300}},
    {"\x1d", {0x1B1D}}, {"\x1e", {0x071E}}, {"\x1f", {0x0C1F}},
    // Alt (the terminal sends ESC first)
    {"\x1b" "a", {0x1E00}}, {"\x1b" "A", {0x1E00}}, {"\x1b" "1", {0x7800}}, {"\x1b" "0", {0x8100}},
    {"\x1b" "-", {0x8200}}, {"\x1b" "=", {0x8300}}, {"\x1b" ",", {0x3300}}, {"\x1b\r", {0x1C00}},
    {"\x1b\x7f", {0x0E00}}, {"\x1b\t", {0xA500}}, {"\x1b" " ", {0x3920}},
    // Esc
    {"\x1b", {0x011B}}, {"\x1b\x1b", {0x011B, 0x011B}}, {"\x1b[", {0x1A00}}, {"\x1bO", {0x1800}},
    // Function keys: xterm, VT220, Linux console
    {"\x1bOP", {0x3B00}}, {"\x1bOS", {0x3E00}}, {"\x1b[15~", {0x3F00}}, {"\x1b[21~", {0x4400}},
    {"\x1b[23~", {0x8500}}, {"\x1b[24~", {0x8600}}, {"\x1b[11~", {0x3B00}}, {"\x1b[[A", {0x3B00}},
    {"\x1b[[E", {0x3F00}},
    {"\x1b[1;2P", {0x5400}}, {"\x1b[1;5P", {0x5E00}}, {"\x1b[1;3P", {0x6800}}, {"\x1b[21;2~", {0x5D00}},
    {"\x1b[21;5~", {0x6700}}, {"\x1b[21;3~", {0x7100}}, {"\x1b[23;2~", {0x8700}}, {"\x1b[24;2~", {0x8800}},
    {"\x1b[23;5~", {0x8900}}, {"\x1b[24;5~", {0x8A00}}, {"\x1b[23;3~", {0x8B00}}, {"\x1b[24;3~", {0x8C00}},
    // Meta (xterm's modifiers 9-16, as with metaSendsEscape off) counts as Alt
    {"\x1b[1;9A", {0x9800}}, {"\x1b[1;10B", {0xA000}}, {"\x1b[1;13D", {0x9B00}}, {"\x1b[15;9~", {0x6C00}},
    {"\x1b[1;9P", {0x6800}}, {"\x1b[24;11~", {0x8C00}},
    // Cursor keys, normal and application mode, with modifiers
    {"\x1b[A", {0x48E0}}, {"\x1bOA", {0x48E0}}, {"\x1b[B", {0x50E0}}, {"\x1b[C", {0x4DE0}}, {"\x1b[D", {0x4BE0}},
    {"\x1b[H", {0x47E0}}, {"\x1b[F", {0x4FE0}}, {"\x1b[1~", {0x47E0}}, {"\x1b[4~", {0x4FE0}},
    {"\x1b[2~", {0x52E0}}, {"\x1b[3~", {0x53E0}}, {"\x1b[5~", {0x49E0}}, {"\x1b[6~", {0x51E0}},
    {"\x1b[1;2A", {0x48E0}}, {"\x1b[1;5A", {0x8DE0}}, {"\x1b[1;5D", {0x73E0}}, {"\x1b[1;5C", {0x74E0}},
    {"\x1b[1;5H", {0x77E0}}, {"\x1b[1;5F", {0x75E0}}, {"\x1b[5;5~", {0x84E0}}, {"\x1b[6;5~", {0x76E0}},
    {"\x1b[1;5B", {0x91E0}}, {"\x1b[2;5~", {0x92E0}}, {"\x1b[3;5~", {0x93E0}},
    {"\x1b[1;3A", {0x9800}}, {"\x1b[1;3B", {0xA000}}, {"\x1b[1;3D", {0x9B00}}, {"\x1b[1;3C", {0x9D00}},
    {"\x1b[1;3H", {0x9700}}, {"\x1b[1;3F", {0x9F00}}, {"\x1b[5;3~", {0x9900}}, {"\x1b[6;3~", {0xA100}},
    {"\x1b[2;3~", {0xA200}}, {"\x1b[3;3~", {0xA300}}, {"\x1b[E", {0x4C00}}, {"\x1bOM", {0xE00D}},
    // rxvt: ^ Ctrl, $ Shift, @ both; arrows with Shift and Ctrl; F13-F20 as Shift+F3..F10
    {"\x1b[3^", {0x93E0}}, {"\x1b[5^", {0x84E0}}, {"\x1b[2$" "x", {0x52E0, 0x2D78}}, {"\x1b[3$", {0x53E0}},
    {"\x1b[11^", {0x5E00}}, {"\x1b[24^", {0x8A00}}, {"\x1b[15@", {0x6200}}, {"\x1b[24$", {0x8800}},
    {"\x1b[a", {0x48E0}}, {"\x1b[d", {0x4BE0}}, {"\x1bOa", {0x8DE0}}, {"\x1bOc", {0x74E0}},
    {"\x1b[25~", {0x5600}}, {"\x1b[29~", {0x5900}}, {"\x1b[34~", {0x5D00}}, {"\x1b[33^", {0x6600}},
    // UTF-8 of characters CP437 has; one it lacks gives nothing
    {"\xc3\xa9", {0x0082}}, {"\xc3\x87", {0x0080}}, {"\xe2\x96\x91", {0x00B0}}, {"\xcf\x80", {0x00E3}},
    {"\xe2\x82\xac", {}}, {"\xff", {}}, {"\xc3", {}},
    // Malformed UTF-8 is never a key, typed or pasted: overlong '/', surrogate,
    // past U+10FFFF; a sequence cut short leaves the next key as it is
    {"\xc0\xaf", {}}, {"\xe0\x80\xaf", {}}, {"\xed\xa0\x80", {}}, {"\xf4\x90\x80\x80", {}},
    {"\xe2\x96" "a", {0x1E61}}, {"\xe2\x96\x1b[A", {0x48E0}}, {"\x1b[200~\xc0\xaf" "b\x1b[201~", {0x3062}},
    // Unknown sequences go whole, the keys around them stay
    {"a\x1b[99~b", {0x1E61, 0x3062}}, {"\x1b[<0;10;5M" "c", {0x2E63}}, {"\x1b[?1;2c" "d", {0x2064}},
    {"\x1b[1;2;3;4;5A" "e", {0x1265}}, {"\x1b[1 q" "f", {0x2166}}, {"\x1bOz" "g", {0x2267}},
    // Alt with a whole key sequence: ESC before it (rxvt's forms)
    {"\x1b\x1b[A", {0x9800}}, {"\x1b\x1bOA", {0x9800}}, {"\x1b\x1b[14~", {0x6B00}}, {"\x1b\x1bOP", {0x6800}},
    {"\x1b\x1b[5~", {0x9900}}, {"\x1b\x1b[2$", {0xA200}}, {"\x1b\x1b[a", {0x9800}}, {"\x1b\x1b[[A", {0x6800}},
    {"\x1b\x1b[24~", {0x8C00}}, {"\x1b\x1bOM", {0xA600}}, {"\x1b\x1b[1;5D", {0x9B00}},
    // ...but Esc before anything else is the Esc key
    {"\x1b\x1b" "a", {0x011B, 0x1E00}}, {"\x1b\x1b[99~" "b", {0x011B, 0x3062}}, {"\x1b\x1b[", {0x011B, 0x1A00}},
    {"\x1b\x1b\x1b[A", {0x011B, 0x9800}}, {"\x1b\x1b[200~x\x1b[201~", {0x011B, 0x2D78}},
    // Only the exact ESC [ 200 ~ starts a paste: after these, Esc and the arrows are keys
    {"\x1b[200$\x1b[A", {0x48E0}}, {"\x1b[200^\x1b[A", {0x48E0}}, {"\x1b[200@\x1b", {0x011B}},
    {"\x1b[200;5~\x1b[A", {0x48E0}}, {"\x1b[0200~\x1b[A", {0x48E0}},
    // The terminal's answers to the host's questions at start, when late: no keys
    {"\x1b[2;4R" "q", {0x1071}}, {"\x1b[2;2R", {}}, {"\x1bP1$r2 q\x1b\\" "q", {0x1071}},
    {"\x1b[2;14R", {}}, {"\x1b[11;4R" "q", {0x1071}}, {"\x1b[24;80R", {}},
    {"\x1bP0$r\x1b\\", {}}, {"\x1bP", {0x1900}}, {"\x1bPq", {0x1900, 0x1071}}, {"\x1b[1;2R", {0x5600}},
    // Several keys in one read
    {"ab\x1b[Ac", {0x1E61, 0x3062, 0x48E0, 0x2E63}},
    // Pasted text: characters, line ends as Enter, no key from an ESC inside
    {"\x1b[200~Hi\r\nyou\x1b[201~", {0x2348, 0x1769, 0x1C0D, 0x1579, 0x186F, 0x1675}},
    {"\x1b[200~a\nb\tc\x1b" "d\x1b[201~" "e", {0x1E61, 0x1C0D, 0x3062, 0x0F09, 0x2E63, 0x2064, 0x1265}},
    {"\x1b[200~\xc3\xa9\x1b[201~", {0x0082}},
};
// clang-format on

TEST(KeyDecoder, BytesBecomeBiosKeys) {
  for (const Case& c : kCases) {
    EXPECT_EQ(Decode(c.bytes), c.keys) << Printable(c.bytes);
    EXPECT_EQ(DecodeSplit(c.bytes), c.keys) << "one byte per read: " << Printable(c.bytes);
  }
}

// A sequence is read up to 32 bytes however the reads cut it; past that its
// rest is dropped by the same rules (parameters, intermediates, final), and
// a byte out of place is read again as a key.
TEST(KeyDecoder, LongSequencesDecodeTheSameWholeOrInPieces) {
  const std::string csi = "\x1b[";
  const struct {
    std::string bytes;
    Keys keys;
  } cases[] = {
      {csi + std::string(35, '?') + "\" ?15~", {0x353F, 0x0231, 0x0635, 0x297E}},  // a parameter after intermediates
      {csi + std::string(37, '0') + "2$", {}},                                     // rxvt's $ ends it, past the bound
      {csi + std::string(29, '1') + "A", {0x48E0}},                                // 32 bytes: still a key
      {csi + std::string(30, '1') + "A", {}},                                      // 33: too long
      {csi + "1" + std::string(30, ' ') + "~q", {0x1071}},                         // long intermediates
      {"\x1bO" + std::string(31, '1') + "$A" + "q", {0x1071}},                     // SS3: $ is an intermediate
  };
  for (const auto& c : cases) {
    Keys keys;
    for (const TermInput& i : DecodeAll(c.bytes)) {
      if (i.kind == TermInput::Kind::Key) keys.push_back(i.key);
    }
    EXPECT_EQ(keys, c.keys) << Printable(c.bytes);
  }
}

// Without the kitty protocol a key sets the modifiers it came with: those
// its sequence names, Shift for capitals, Ctrl for control codes, Alt after ESC.
TEST(KeyDecoder, KeysCarryTheirModifiers) {
  using namespace pc::held;
  const struct {
    std::string_view bytes;
    TermInput want;
  } cases[] = {
      {"a", KeyIn(0x1E61)},
      {"A", KeyIn(0x1E41, kShiftLeft)},
      {"?", KeyIn(0x353F, kShiftLeft)},
      {"\x01", KeyIn(0x1E01, kCtrlLeft)},
      {"\r", KeyIn(0x1C0D)},
      {"\x1b"
       "a",
       KeyIn(0x1E00, kAltLeft)},
      {"\x1b[1;5A", KeyIn(0x8DE0, kCtrlLeft)},
      {"\x1b[1;4A", KeyIn(0x9800, kShiftLeft | kAltLeft)},
      {"\x1b[15;2~", KeyIn(0x5800, kShiftLeft)},
      {"\x1b\x1b[A", KeyIn(0x9800, kAltLeft)},
      {"\x1b[97;5u", KeyIn(0x1E01, kCtrlLeft)},  // xterm's other keys: no locks told
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeAll(c.bytes), Inputs{c.want}) << Printable(c.bytes);
}

// Mouse reports, complete or cut anywhere, are reports, never keys; the
// wheel's notches are their own; buttons past the wheel's are nothing.
TEST(KeyDecoder, MouseReportsAreNeverKeys) {
  using A = MouseReport::Action;
  using namespace pc::held;
  const struct {
    std::string_view bytes;
    Inputs want;
  } cases[] = {
      {"\x1b[<0;10;5M", {MouseIn(A::Press, 0, 4, 9)}},
      {"\x1b[<2;1;1m", {MouseIn(A::Release, 2, 0, 0)}},
      {"\x1b[<32;11;5M", {MouseIn(A::Motion, 0, 4, 10)}},
      {"\x1b[<35;80;25M", {MouseIn(A::Motion, 3, 24, 79)}},
      {"\x1b[<17;3;4M", {MouseIn(A::Press, 1, 3, 2, kCtrlLeft)}},
      {"\x1b[<4;300;200M", {MouseIn(A::Press, 0, 199, 299, kShiftLeft)}},
      {"\x1b[<64;1;1M\x1b[<65;2;3M\x1b[<128;1;1M", {MouseIn(A::WheelUp, 3, 0, 0), MouseIn(A::WheelDown, 3, 2, 1)}},
      {"\x1b[<66;1;1M\x1b[<71;1;1M\x1b[<64;1;1m\x1b[<96;1;1M",
       {MouseIn(A::WheelLeft, 3, 0, 0), MouseIn(A::WheelRight, 3, 0, 0, kShiftLeft)}},
      {"\x1b[M`!!\x1b[Ma!!", {MouseIn(A::WheelUp, 3, 0, 0), MouseIn(A::WheelDown, 3, 0, 0)}},
      {"\x1b[<0;0;1M\x1b[<0;1M\x1b[<0;1;1;1M\x1b[<0;1;1x", {}},
      {"\x1b[M !!", {MouseIn(A::Press, 0, 0, 0)}},
      {"\x1b[M#\xff\xfe", {MouseIn(A::Release, 3, 221, 222)}},
      {"\x1b[M@**", {MouseIn(A::Motion, 0, 9, 9)}},
      {"a\x1b[<0;10;5Mb\x1b[<0;10;5m",
       {KeyIn(0x1E61), MouseIn(A::Press, 0, 4, 9), KeyIn(0x3062), MouseIn(A::Release, 0, 4, 9)}},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeAll(c.bytes), c.want) << Printable(c.bytes);

  // Cut off by the timeout anywhere past its ESC [ <: dropped, and the next
  // key is itself.
  const std::string_view report = "\x1b[<0;10;5M";
  for (std::size_t cut = 3; cut < report.size(); ++cut) {
    KeyDecoder d;
    Inputs out;
    d.Feed(report.substr(0, cut), 0, out);
    d.Expire(kTimeout, out);
    d.Feed("x", kTimeout + 1, out);
    EXPECT_EQ(out, Inputs{KeyIn(0x2D78)}) << cut;
  }
}

// With the kitty protocol the modifier keys' presses and releases are
// reported: which one (left, right) is down, the locks each report carries.
TEST(KeyDecoder, KittyProtocolReportsTheModifierKeys) {
  using namespace pc::held;
  using pc::locks::kCaps;
  using pc::locks::kNum;
  const struct {
    std::string_view bytes;
    Inputs want;
  } cases[] = {
      {"\x1b[57441;2u\x1b[97:65;2;65u\x1b[97:65;2:3u\x1b[57441;1:3u",
       {HeldIn(kShiftLeft, 0), KeyIn(0x1E41, kShiftLeft, 0), HeldIn(0, 0)}},
      {"\x1b[57448;5u\x1b[97;5u\x1b[57448;1:3u", {HeldIn(kCtrlRight, 0), KeyIn(0x1E01, kCtrlRight, 0), HeldIn(0, 0)}},
      {"\x1b[57449;3u\x1b[1;3A\x1b[1;3:3A", {HeldIn(kAltRight, 0), KeyIn(0x9800, kAltRight, 0)}},
      {"\x1b[97;65;65u\x1b[49;129;49u", {KeyIn(0x1E41, 0, kCaps), KeyIn(0x0231, 0, kNum)}},
      {"\x1b[57358;65u\x1b[57358;65:3u", {HeldIn(kCapsLock, kCaps), HeldIn(0, kCaps)}},
      {"\x1b[13u\x1b[27u\x1b[9;2u\x1b[127u",
       {KeyIn(0x1C0D, 0, 0), KeyIn(0x011B, 0, 0), KeyIn(0x0F00, kShiftLeft, 0), KeyIn(0x0E08, 0, 0)}},
      {"\x1b[1;1:2B\x1b[5~\x1b[5;1:3~\x1b[1;2:1P",
       {KeyIn(0x50E0, 0, 0), KeyIn(0x49E0, 0, 0), KeyIn(0x5400, kShiftLeft, 0)}},
      {"\x1b[57399;129;48u\x1b[57417u\x1b[57376u", {KeyIn(0x0B30, 0, kNum), KeyIn(0x4BE0, 0, 0)}},
      // A release missed (the terminal lost focus) is mended by the next key's modifiers.
      {"\x1b[57441;2u\x1b[98;1;98u", {HeldIn(kShiftLeft, 0), KeyIn(0x3062, 0, 0)}},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeAll(c.bytes, true), c.want) << Printable(c.bytes);
}

TEST(KeyDecoder, LoneEscIsToldBySilenceAtTheEdge) {
  KeyDecoder d;
  Keys keys;
  d.Feed("\x1b", 0, keys);
  EXPECT_EQ(d.Deadline(), kTimeout);
  d.Expire(kTimeout - 1, keys);
  EXPECT_TRUE(keys.empty()) << "still waiting one microsecond before the timeout";
  d.Expire(kTimeout, keys);
  EXPECT_EQ(keys, Keys{0x011B});
  EXPECT_FALSE(d.Deadline());

  // A byte just inside the timeout continues the sequence...
  keys.clear();
  d.Feed("\x1b", 100, keys);
  d.Feed("[A", 100 + kTimeout - 1, keys);
  EXPECT_EQ(keys, Keys{0x48E0});

  // ...one at the timeout follows a lone Esc.
  keys.clear();
  d.Feed("\x1b", 1'000'000, keys);
  d.Feed("[A", 1'000'000 + kTimeout, keys);
  d.Expire(2'000'000, keys);
  EXPECT_EQ(keys, (Keys{0x011B, 0x1A5B, 0x1E41}));
}

TEST(KeyDecoder, TimeoutRunsFromTheLastByteOfASplitSequence) {
  KeyDecoder d;
  Keys keys;
  d.Feed("\x1b[1", 0, keys);
  d.Feed(";5", kTimeout - 1, keys);
  d.Expire(2 * kTimeout - 2, keys);
  EXPECT_TRUE(keys.empty());
  d.Feed("A", 2 * kTimeout - 2, keys);
  EXPECT_EQ(keys, Keys{0x8DE0});
}

TEST(KeyDecoder, CutOffSequenceIsDroppedNotTurnedIntoKeys) {
  KeyDecoder d;
  Keys keys;
  d.Feed("\x1b[1;5", 0, keys);
  d.Expire(kTimeout, keys);
  EXPECT_TRUE(keys.empty());
  d.Feed("x", kTimeout + 1, keys);
  EXPECT_EQ(keys, Keys{0x2D78});
}

TEST(KeyDecoder, OverlongSequenceIsDropped) {
  KeyDecoder d;
  Keys keys;
  d.Feed("\x1b[" + std::string(40, '1') + "~q", 0, keys);
  EXPECT_EQ(keys, Keys{0x1071});
  // Longer than the decoder keeps, and arriving in pieces: still dropped whole.
  const std::string seq = "\x1b[" + std::string(100, '1') + ";2~q";
  EXPECT_EQ(DecodeSplit(seq), Keys{0x1071});
}

// A late answer to the host's question at start is no keys however the reads
// cut it, and one too long to keep is cut the same way read whole or in pieces.
TEST(KeyDecoder, LateAnswerIsDroppedTheSameHoweverItIsRead) {
  std::mt19937 rng(99);
  for (const std::size_t length : {10u, 59u, 60u, 100u, 240u, 251u, 252u, 400u}) {
    std::string answer = "\x1bP1$r";
    for (std::size_t i = 0; i < length; ++i) answer += "0123456789;:m q"[i % 15];
    const std::string bytes = answer + "\x1b\\q";
    const Keys whole = Decode(bytes);
    if (length < 250) {
      EXPECT_EQ(whole, Keys{0x1071}) << length;
    }
    EXPECT_EQ(DecodeSplit(bytes), whole) << "one byte per read, " << length;
    KeyDecoder d;
    Keys keys;
    for (std::size_t pos = 0; pos < bytes.size();) {
      const std::size_t n = std::min<std::size_t>(1 + rng() % 70, bytes.size() - pos);
      d.Feed(std::string_view(bytes).substr(pos, n), 1000, keys);
      pos += n;
    }
    d.Expire(1000 + kTimeout, keys);
    EXPECT_EQ(keys, whole) << "in random pieces, " << length;
  }
}

TEST(KeyDecoder, AnyBytesInAnyPiecesDecodeWithoutHarmAndLeaveItInStep) {
  // Every byte value, weighted towards the ones that start and continue
  // sequences, cut at random places and spaced around the timeout.
  std::mt19937 rng(1234);
  const char interesting[] = "\x1b[O;0123456789~ABCDHPZM\xc3\xa9\xe2\x96\x80";
  for (int round = 0; round < 3000; ++round) {
    KeyDecoder d;
    Keys keys;
    std::string bytes(rng() % 48, '\0');
    for (char& b : bytes) b = rng() % 2 ? static_cast<char>(rng()) : interesting[rng() % (sizeof interesting - 1)];
    if (round % 3 == 0) bytes.insert(rng() % (bytes.size() + 1), "\x1b[200~");
    std::uint64_t t = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
      const std::size_t n = std::min<std::size_t>(1 + rng() % 8, bytes.size() - pos);
      d.Feed(std::string_view(bytes).substr(pos, n), t += rng() % (2 * kTimeout), keys);
      pos += n;
    }
    d.Expire(t + kPasteStall, keys);
    ASSERT_FALSE(d.Deadline()) << Printable(bytes);
    keys.clear();
    d.Feed("a", t + 2 * kPasteStall, keys);  // the next key press is itself
    ASSERT_EQ(keys, Keys{0x1E61}) << Printable(bytes);
  }
}

// A paste whose end never comes ends after a second without bytes: Esc and
// the arrows are keys again, not the characters of their sequences.
TEST(KeyDecoder, StalledPasteEndsAfterASecondWithoutBytes) {
  constexpr std::uint64_t kStall = kPasteStall;
  KeyDecoder d;
  Keys keys;
  d.Feed("\x1b[200~ab", 0, keys);
  EXPECT_EQ(keys, (Keys{0x1E61, 0x3062}));
  EXPECT_EQ(d.Deadline(), kStall);
  keys.clear();
  d.Feed("\x1b[A", kStall - 1, keys);  // still the paste: its text
  EXPECT_EQ(keys, (Keys{0x1A5B, 0x1E41}));
  EXPECT_EQ(d.Deadline(), 2 * kStall - 1);
  keys.clear();
  d.Expire(2 * kStall - 2, keys);
  d.Feed("\x1b[A", 2 * kStall - 1, keys);  // the stall is over: keys
  EXPECT_EQ(keys, Keys{0x48E0});
  EXPECT_FALSE(d.Deadline());
  keys.clear();
  d.Feed("\x1b", 3 * kStall, keys);
  d.Expire(3 * kStall + kTimeout, keys);
  EXPECT_EQ(keys, Keys{0x011B});
  // A paste that goes on without stalling stays one.
  keys.clear();
  d.Feed("\x1b[200~", 4 * kStall, keys);
  for (std::uint64_t t = 4 * kStall; t < 8 * kStall; t += kStall / 2)
    d.Feed(
        "\x1b"
        "x",
        t, keys);
  d.Feed("\x1b[201~\x1b[B", 8 * kStall, keys);
  Keys want(8, 0x2D78);
  want.push_back(0x50E0);
  EXPECT_EQ(keys, want);
}

TEST(KeyDecoder, LongPasteArrivesWholeAsKeys) {
  std::string text;
  Keys want;
  for (int i = 0; i < 100'000; ++i) {
    const char c = "Hello, world 42!\r"[i % 17];
    text += c;
    want.push_back(c == '\r' ? 0x1C0D : *pc::keyboard::KeyForChar(static_cast<std::uint8_t>(c)));
  }
  const std::string pasted = "\x1b[200~" + text + "\x1b[201~";
  KeyDecoder d;
  Keys keys;
  for (std::size_t pos = 0; pos < pasted.size(); pos += 512) d.Feed(std::string_view(pasted).substr(pos, 512), 0, keys);
  EXPECT_FALSE(d.Deadline());
  EXPECT_EQ(keys, want);
}

}  // namespace

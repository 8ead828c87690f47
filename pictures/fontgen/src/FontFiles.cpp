// SPDX-License-Identifier: MIT
#include "pictures/fontgen/FontFiles.h"

#include <zlib.h>

#include <cstdio>
#include <memory>
#include <string_view>

#include "adapter/Utf8.h"

namespace fontgen {

namespace {

// Bounds-checked little- or big-endian reads; every read past the end sets
// `bad` and yields 0.
struct Reader {
  std::span<const std::uint8_t> data;
  // Once set it stays set, so a parser can issue a run of reads and test it once afterwards; until
  // that test, a 0 from any read may be a missing value.
  bool bad = false;

  std::uint32_t Get(std::size_t at, unsigned bytes, bool bigEndian) {
    // Comparing against the bytes left, instead of computing at + bytes, keeps a huge offset from
    // wrapping around; the first half of the test keeps the subtraction from going below zero.
    if (at > data.size() || bytes > data.size() - at) {
      bad = true;
      return 0;
    }
    std::uint32_t v = 0;
    for (unsigned i = 0; i < bytes; ++i) {
      // Bytes 12h 34h read as 1234h big-endian (shifts 8, 0) and as 3412h little-endian (shifts 0,
      // 8).
      const unsigned shift = bigEndian ? 8 * (bytes - 1 - i) : 8 * i;
      v |= static_cast<std::uint32_t>(data[at + i]) << shift;
    }
    return v;
  }
  std::uint32_t U32(std::size_t at, bool be = false) { return Get(at, 4, be); }
  std::uint16_t U16(std::size_t at, bool be = false) { return static_cast<std::uint16_t>(Get(at, 2, be)); }
  std::uint8_t U8(std::size_t at) { return static_cast<std::uint8_t>(Get(at, 1, false)); }
};

// Glyph lines of `rowBytes` bytes each, the leftmost 8 dots kept.
std::vector<std::uint8_t> Lines(std::span<const std::uint8_t> bits, unsigned height, unsigned rowBytes) {
  std::vector<std::uint8_t> lines(height);
  // The span is indexed without a check, so the caller must pass at least height * rowBytes bytes.
  for (unsigned y = 0; y < height; ++y) lines[y] = bits[static_cast<std::size_t>(y) * rowBytes];
  return lines;
}

// Reads the mode and height bytes unchecked, relying on ParsePsf having seen at least four bytes.
// Glyphs follow the four-byte header back to back, one byte per line.
std::optional<BitmapFont> ParsePsf1(std::span<const std::uint8_t> d, std::string& error) {
  const unsigned mode = d[2], height = d[3];
  const unsigned count = (mode & 1) ? 512 : 256;
  const std::size_t glyphBytes = static_cast<std::size_t>(count) * height;
  // The comma stores the message first and then yields nullopt as the result; the other parsers
  // fail in the same way.
  if (height == 0 || d.size() < 4 + glyphBytes) return error = "PSF1: truncated glyphs", std::nullopt;
  BitmapFont font;
  font.width = 8;
  font.height = height;
  for (unsigned i = 0; i < count; ++i) {
    font.glyphs.push_back(Lines(d.subspan(4 + static_cast<std::size_t>(i) * height, height), height, 1));
    // The file gives no codes of its own here, so a glyph's position serves as its code.
    font.byCode[i] = i;
  }
  // Sized even without a Unicode table, so names[glyph] is valid for every glyph.
  font.names.resize(count);
  if (mode & 2) {  // Unicode table: per glyph, UCS-2 values ending in FFFFh; FFFEh starts sequences
    Reader r{d};
    std::size_t at = 4 + glyphBytes;
    bool inSequence = false;
    // Ends quietly when the table runs short: glyphs not reached keep empty name lists, and a lone
    // last byte is ignored.
    for (unsigned glyph = 0; glyph < count && at + 1 < d.size(); at += 2) {
      const std::uint16_t u = r.U16(at);
      if (u == 0xFFFF) {
        ++glyph;
        inSequence = false;
      } else if (u == 0xFFFE) {
        // A sequence is several code points that together select the glyph. None of them names it
        // alone, so all are skipped up to the next FFFFh.
        inSequence = true;
      } else if (!inSequence) {
        font.byUnicode.emplace(u, glyph);
        // File order matters: ClaimedByAnotherCode in FontGen.cpp gives a shared glyph to the code
        // listed first.
        font.names[glyph].push_back(u);
      }
    }
  }
  return font;
}

std::optional<BitmapFont> ParsePsf2(std::span<const std::uint8_t> d, std::string& error) {
  Reader r{d};
  const std::uint32_t headerSize = r.U32(8), flags = r.U32(12), count = r.U32(16), charSize = r.U32(20);
  const std::uint32_t height = r.U32(24), width = r.U32(28);
  if (r.bad) return error = "PSF2: truncated header", std::nullopt;
  // With the width held to 1 to 8, rowBytes below is 1, which is why Lines can be called with a
  // row size of 1.
  if (width == 0 || width > 8 || height == 0 || height > 64) return error = "PSF2: not an 8-dot font", std::nullopt;
  const unsigned rowBytes = (width + 7) / 8;
  // A charSize larger than the lines need is accepted. Glyphs are then stepped by charSize, and
  // Lines ignores the surplus bytes at the end of each.
  if (count > 65536 || charSize < rowBytes * height) return error = "PSF2: bad glyph size", std::nullopt;
  // Glyphs start where the header says it ends, not at a fixed 32. The product is widened to
  // size_t before multiplying, so it doesn't wrap at 32 bits.
  const std::size_t end = headerSize + static_cast<std::size_t>(count) * charSize;
  if (headerSize < 32 || end > d.size()) return error = "PSF2: truncated glyphs", std::nullopt;
  BitmapFont font;
  font.width = width;
  font.height = height;
  for (std::uint32_t i = 0; i < count; ++i) {
    font.glyphs.push_back(Lines(d.subspan(headerSize + static_cast<std::size_t>(i) * charSize, charSize), height, 1));
    font.byCode[i] = i;
  }
  font.names.resize(count);
  if (flags & 1) {  // Unicode table: per glyph, UTF-8 ending in FFh; FEh starts sequences
    std::size_t at = end;
    bool inSequence = false;
    for (std::uint32_t glyph = 0; glyph < count && at < d.size();) {
      if (d[at] == 0xFF) {
        ++glyph, ++at;
        inSequence = false;
      } else if (d[at] == 0xFE) {
        ++at;
        inSequence = true;
      } else {
        const std::string_view rest(reinterpret_cast<const char*>(d.data() + at), d.size() - at);
        const adapter::Utf8Step step = adapter::DecodeUtf8(rest);
        // Unlike in ParsePsf1, a bad table rejects the whole font: without a valid character there
        // is no byte count to step over.
        if (step.kind != adapter::Utf8Step::Kind::Char) return error = "PSF2: malformed Unicode table", std::nullopt;
        at += step.bytes;
        if (!inSequence) {
          font.byUnicode.emplace(step.cp, glyph);
          font.names[glyph].push_back(step.cp);
        }
      }
    }
  }
  return font;
}

// PCF: a table of contents, then tables each starting with its own format.
namespace pcf {
// Each table type is a single bit, and the table of contents stores that value as the type, so
// these double as map keys.
constexpr std::uint32_t kAccelerators = 1u << 1, kMetrics = 1u << 2, kBitmaps = 1u << 3, kEncodings = 1u << 5,
                        kBdfAccelerators = 1u << 8;
constexpr std::uint32_t kCompressedMetrics = 0x100;
struct Table {
  std::uint32_t format = 0, size = 0, offset = 0;
};
struct Metric {
  int left = 0, right = 0, ascent = 0, descent = 0;
};
}  // namespace pcf

// Mirrors a byte by swapping nibbles, then pairs, then single bits: 12h becomes 21h, 84h and
// finally 48h.
std::uint8_t ReverseBits(std::uint8_t b) {
  b = static_cast<std::uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
  b = static_cast<std::uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
  return static_cast<std::uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

std::optional<BitmapFont> ParsePcfTables(std::span<const std::uint8_t> d, std::string& error) {
  Reader r{d};
  const std::uint32_t tableCount = r.U32(4);
  // Bounds the loop below before the count from the file is used.
  if (tableCount > 64) return error = "PCF: bad table count", std::nullopt;
  std::map<std::uint32_t, pcf::Table> tables;
  for (std::uint32_t i = 0; i < tableCount; ++i) {
    const std::size_t at = 8 + 16 * static_cast<std::size_t>(i);
    // An entry is 16 bytes: type, format, size, offset, all little-endian. If a type occurs twice,
    // the later entry wins.
    tables[r.U32(at)] = {r.U32(at + 4), r.U32(at + 8), r.U32(at + 12)};
  }
  if (r.bad) return error = "PCF: truncated table of contents", std::nullopt;
  for (const std::uint32_t need : {pcf::kMetrics, pcf::kBitmaps, pcf::kEncodings}) {
    if (!tables.count(need)) return error = "PCF: a table is missing", std::nullopt;
  }
  // A table's leading format word is itself read little-endian; its bit 4 then tells the byte
  // order of the table's remaining fields.
  const auto bigEndian = [](std::uint32_t format) { return (format & 4) != 0; };

  // Accelerators: the font's ascent and descent.
  const auto accel = tables.count(pcf::kBdfAccelerators) ? tables[pcf::kBdfAccelerators] : tables[pcf::kAccelerators];
  const bool accelBe = bigEndian(r.U32(accel.offset));
  const int fontAscent = static_cast<std::int32_t>(r.U32(accel.offset + 12, accelBe));
  const int fontDescent = static_cast<std::int32_t>(r.U32(accel.offset + 16, accelBe));
  if (!tables.count(pcf::kAccelerators) && !tables.count(pcf::kBdfAccelerators)) {
    return error = "PCF: no accelerators", std::nullopt;
  }

  // Metrics.
  const pcf::Table& mt = tables[pcf::kMetrics];
  const std::uint32_t mformat = r.U32(mt.offset);
  const bool mbe = bigEndian(mformat);
  std::vector<pcf::Metric> metrics;
  if (mformat & pcf::kCompressedMetrics) {
    const unsigned n = r.U16(mt.offset + 4, mbe);
    // Stopping at the first bad read keeps a false count from growing the vector far beyond what
    // the file holds.
    for (unsigned i = 0; i < n && !r.bad; ++i) {
      const std::size_t at = mt.offset + 6 + 5 * static_cast<std::size_t>(i);
      // Compressed metrics are bytes biased by 80h, so 7Eh is -2 and 88h is 8. The byte at +2, the
      // advance width, isn't needed.
      metrics.push_back({r.U8(at) - 0x80, r.U8(at + 1) - 0x80, r.U8(at + 3) - 0x80, r.U8(at + 4) - 0x80});
    }
  } else {
    const std::uint32_t n = r.U32(mt.offset + 4, mbe);
    for (std::uint32_t i = 0; i < n && !r.bad; ++i) {
      const std::size_t at = mt.offset + 8 + 12 * static_cast<std::size_t>(i);
      const auto s16 = [&](std::size_t o) { return static_cast<int>(static_cast<std::int16_t>(r.U16(o, mbe))); };
      // The skipped 16-bit field at +4 is again the advance width; the attributes at +10 are
      // ignored too.
      metrics.push_back({s16(at), s16(at + 2), s16(at + 6), s16(at + 8)});
    }
  }

  // Bitmaps.
  const pcf::Table& bt = tables[pcf::kBitmaps];
  const std::uint32_t bformat = r.U32(bt.offset);
  const bool bbe = bigEndian(bformat);
  const bool msbBitFirst = (bformat & 8) != 0;
  // Rows are padded to a multiple of `pad` bytes (1, 2, 4 or 8), while `unit` is the size of the
  // scan units in which bytes may be swapped.
  const unsigned pad = 1u << (bformat & 3);
  const unsigned unit = 1u << ((bformat >> 4) & 3);
  const std::uint32_t glyphCount = r.U32(bt.offset + 4, bbe);
  // Metrics and bitmaps are paired by index, so the counts must match; this also makes metrics[g]
  // valid in the loop below.
  if (r.bad || glyphCount != metrics.size()) return error = "PCF: metrics and bitmaps disagree", std::nullopt;
  const std::size_t offsets = bt.offset + 8;
  // Between the offsets and the dots lie four 32-bit bitmap sizes, one per padding choice, hence
  // the 16.
  const std::size_t dataStart = offsets + 4 * static_cast<std::size_t>(glyphCount) + 16;

  // names and byUnicode stay empty for a PCF font, so FontGen.cpp finds its glyphs through byCode
  // and skips the ownership test.
  BitmapFont font;
  const int cellHeight = fontAscent + fontDescent;
  if (cellHeight <= 0 || cellHeight > 64) return error = "PCF: bad font height", std::nullopt;
  font.height = static_cast<unsigned>(cellHeight);
  font.width = 0;
  for (std::uint32_t g = 0; g < glyphCount; ++g) {
    const pcf::Metric& m = metrics[g];
    const int dots = m.right - m.left;
    const int lines = m.ascent + m.descent;
    // Each line is kept in one byte, so the ink must lie in columns 0 to 7; `right` is one past
    // the last column.
    if (m.left < 0 || m.right > 8 || dots < 0 || lines < 0) return error = "PCF: glyph wider than 8 dots", std::nullopt;
    font.width = std::max<unsigned>(font.width, static_cast<unsigned>(m.right));
    // Rounds up to whole padding units: 5 dots with pad 4 give (5 + 31) / 32 * 4 = 4 bytes.
    const unsigned rowBytes = (static_cast<unsigned>(dots) + 8 * pad - 1) / (8 * pad) * pad;
    const std::size_t at = dataStart + r.U32(offsets + 4 * static_cast<std::size_t>(g), bbe);
    std::vector<std::uint8_t> glyph(font.height, 0);
    for (int y = 0; y < lines && dots > 0; ++y) {
      const int line = fontAscent - m.ascent + y;
      if (line < 0 || line >= cellHeight) continue;
      // The first byte of the row in memory order: with bytes and bits in
      // different orders, scan units are stored byte-swapped.
      std::size_t byteAt = at + static_cast<std::size_t>(y) * rowBytes;
      // In a swapped 4-byte unit the leftmost dots are in the last byte, so the read moves on by
      // 3.
      if (unit > 1 && bbe != msbBitFirst) byteAt += unit - 1;
      std::uint8_t b = r.U8(byteAt);
      if (!msbBitFirst) b = ReverseBits(b);
      // The stored row begins at the glyph's left bearing, so the shift moves it to its column in
      // the cell: with left 2, the first dot goes to column 2.
      glyph[static_cast<std::size_t>(line)] = static_cast<std::uint8_t>(b >> m.left);
    }
    font.glyphs.push_back(std::move(glyph));
  }

  // Encodings.
  const pcf::Table& et = tables[pcf::kEncodings];
  const bool ebe = bigEndian(r.U32(et.offset));
  const unsigned min2 = r.U16(et.offset + 4, ebe), max2 = r.U16(et.offset + 6, ebe);
  const unsigned min1 = r.U16(et.offset + 8, ebe), max1 = r.U16(et.offset + 10, ebe);
  if (max2 < min2 || max1 < min1 || max2 > 255 || max1 > 255) return error = "PCF: bad encodings", std::nullopt;
  const unsigned per = max2 - min2 + 1;
  for (unsigned b1 = min1; b1 <= max1; ++b1) {
    for (unsigned b2 = min2; b2 <= max2; ++b2) {
      // The indices start after 14 bytes: the format, four 16-bit limits and the default
      // character. They run row by row, `per` entries for each b1.
      const std::size_t at = et.offset + 14 + 2 * static_cast<std::size_t>((b1 - min1) * per + (b2 - min2));
      const unsigned glyph = r.U16(at, ebe);
      // FFFFh marks a code without a glyph. With b1 at 0 the key is simply the one-byte code,
      // which is how Build looks it up.
      if (glyph != 0xFFFF && glyph < glyphCount) font.byCode[b1 << 8 | b2] = glyph;
    }
  }
  // Bitmap and encoding reads past the end have only yielded zeros so far; this one test turns
  // them into a failure before the font is handed out.
  if (r.bad) return error = "PCF: truncated tables", std::nullopt;
  return font;
}

}  // namespace

std::vector<std::uint8_t> ReadFontFile(const std::string& path, std::string& error) {
  // gzread passes data without a gzip header through unchanged, so plain and compressed fonts both
  // work. The deleter closes the file on every return.
  std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(path.c_str(), "rb"), gzclose);
  if (!file) {
    error = path + ": cannot open";
    return {};
  }
  std::vector<std::uint8_t> out;
  std::uint8_t buffer[65536];
  for (;;) {
    const int got = gzread(file.get(), buffer, sizeof buffer);
    if (got < 0) {
      error = path + ": cannot read";
      return {};
    }
    if (got == 0) break;
    out.insert(out.end(), buffer, buffer + got);
    // The limit counts unpacked bytes, so a small file that expands enormously is stopped too. An
    // empty file returns an empty vector and leaves `error` alone.
    if (out.size() > (64u << 20)) {
      error = path + ": too large for a font";
      return {};
    }
  }
  return out;
}

std::optional<BitmapFont> ParsePsf(std::span<const std::uint8_t> data, std::string& error) {
  if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) return ParsePsf1(data, error);
  if (data.size() >= 32 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A && data[3] == 0x86) {
    return ParsePsf2(data, error);
  }
  error = "not a PSF font";
  return std::nullopt;
}

std::optional<BitmapFont> ParsePcf(std::span<const std::uint8_t> data, std::string& error) {
  if (data.size() < 8 || data[0] != 1 || data[1] != 'f' || data[2] != 'c' || data[3] != 'p') {
    error = "not a PCF font";
    return std::nullopt;
  }
  return ParsePcfTables(data, error);
}

std::optional<BitmapFont> LoadFont(const std::string& path, std::string& error) {
  const std::vector<std::uint8_t> data = ReadFontFile(path, error);
  if (data.empty()) {
    // An empty result means either a read failure, which has already set `error`, or an empty
    // file. Telling them apart requires `error` to be empty on entry.
    if (error.empty()) error = path + ": empty";
    return std::nullopt;
  }
  // One byte is enough to choose, since both PSF signatures start with something other than 1; the
  // chosen parser checks the rest.
  auto font = data[0] == 1 ? ParsePcf(data, error) : ParsePsf(data, error);
  if (!font) error = path + ": " + error;
  return font;
}

}  // namespace fontgen

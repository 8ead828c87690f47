// SPDX-License-Identifier: MIT
// What a failing screen test leaves for its user: VUPC_EXPECT's picture of
// the difference and the diff of its rows (VUPC_EXPECT_REPORT), the update
// switch (VUPC_EXPECT_UPDATE), and the same report from the C++ API.
#include <gtest/gtest.h>
#include <unistd.h>

#include <VUSCREEN>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../support/RunCommand.h"
#include "machine/HeadlessMachine.h"
#include "pictures/png/Png.h"
#include "pictures/text/ScreenDump.h"

namespace {

namespace fs = std::filesystem;
using hosts::raster::Image;
using hosts::raster::Rgb;

constexpr Rgb kRed{0xFF, 0x00, 0x00};
constexpr unsigned kCellW = 9, kCellH = 16, kHalf = 720 + 16;  // a VGA's cells; the right half starts there

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// `line` of a file (0-based) with `with` put at byte `at`.
void Edit(const fs::path& path, std::size_t line, std::size_t at, const std::string& with) {
  std::istringstream in(Read(path));
  std::string out;
  std::size_t n = 0;
  for (std::string l; std::getline(in, l); ++n) {
    if (n == line) l.replace(at, with.size(), with);
    out += l + '\n';
  }
  Write(path, out);
}

unsigned RedDots(const Image& image) {
  unsigned n = 0;
  for (unsigned y = 0; y < image.height; ++y) {
    for (unsigned x = 0; x < image.width; ++x) n += image.At(x, y) == kRed;
  }
  return n;
}

// Whether the cell at 0-based (row, col) of a picture's half is outlined: its
// four edges all red.
bool Outlined(const Image& image, unsigned left, unsigned row, unsigned col) {
  const unsigned x0 = left + col * kCellW, y0 = row * kCellH;
  for (unsigned x = x0; x < x0 + kCellW; ++x) {
    if (!(image.At(x, y0) == kRed) || !(image.At(x, y0 + kCellH - 1) == kRed)) return false;
  }
  for (unsigned y = y0; y < y0 + kCellH; ++y) {
    if (!(image.At(x0, y) == kRed) || !(image.At(x0 + kCellW - 1, y) == kRed)) return false;
  }
  return true;
}

// The dots inside a cell's border.
std::vector<Rgb> Inside(const Image& image, unsigned left, unsigned row, unsigned col) {
  std::vector<Rgb> out;
  for (unsigned y = row * kCellH + 1; y + 1 < (row + 1) * kCellH; ++y) {
    for (unsigned x = left + col * kCellW + 1; x + 1 < left + (col + 1) * kCellW; ++x) out.push_back(image.At(x, y));
  }
  return out;
}

class ExpectReport : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vudemo-expect-report-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy(VUDEMO_GOLDEN_DIR, golden());
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path golden() const { return dir_ / "golden"; }
  vu_test::Outcome Run(const std::string& settings) const {
    return vu_test::RunCommand("timeout 120 env VUPC_HOST=headless VUPC_KEYS='enter*24' VUPC_EXPECT='" +
                               golden().string() + "' " + settings + " '" + VUDEMO_BINARY + "'");
  }
  fs::path dir_;
};

// Row 5 of the overview: "│" and 30 blanks, then "Cellvane Toolbox"; the
// 'a' of Cellvane is column 37 (0-based 36), the first 'o' of Toolbox 42.
constexpr unsigned kRow = 4, kCol = 36, kAnO = 41;
constexpr std::size_t kAByte = 3 + 30 + 5;  // "│" is three bytes in UTF-8

TEST_F(ExpectReport, AFailingScreenLeavesThePictureAndTheDiffBesideTheExpectedOnes) {
  Edit(golden() / "03-overview.txt", kRow, kAByte, "o");
  const auto o = Run("");
  EXPECT_EQ(o.status, 65);
  EXPECT_EQ(std::count(o.output.begin(), o.output.end(), '\n'), 1) << o.output;  // still the one line
  EXPECT_NE(o.output.find("prompt 3 differs from"), std::string::npos) << o.output;

  std::string error;
  const auto picture = hosts::ReadPng((dir_ / "golden-report" / "003.png").string(), error);
  ASSERT_TRUE(picture) << error;
  ASSERT_EQ(picture->width, 2 * 720 + 16);
  ASSERT_EQ(picture->height, 400u);
  // The one differing cell outlined on both sides, and nothing else red.
  EXPECT_TRUE(Outlined(*picture, 0, kRow, kCol));
  EXPECT_TRUE(Outlined(*picture, kHalf, kRow, kCol));
  EXPECT_EQ(RedDots(*picture), 2u * (2 * kCellW + 2 * kCellH - 4));
  // The expected screen beside: an 'o' where the screen has its 'a', the rest alike.
  EXPECT_EQ(Inside(*picture, kHalf, kRow, kCol), Inside(*picture, 0, kRow, kAnO));
  EXPECT_NE(Inside(*picture, 0, kRow, kCol), Inside(*picture, 0, kRow, kAnO));
  for (unsigned y = 0; y < 400; ++y) {
    for (unsigned x = 0; x < 720; ++x) {
      if (y / kCellH == kRow && x / kCellW == kCol) continue;
      ASSERT_EQ(picture->At(x, y), picture->At(kHalf + x, y)) << x << "," << y;
    }
  }

  const std::string diff = Read(dir_ / "golden-report" / "003.diff");
  EXPECT_EQ(diff.rfind("prompt 3 differs from", 0), 0u) << diff;
  const std::string row = "│                              Cell%sne Toolbox                                │\n";
  char expected[256], screen[256];
  std::snprintf(expected, sizeof expected, ("- " + row).c_str(), "vo");
  std::snprintf(screen, sizeof screen, ("+ " + row).c_str(), "va");
  EXPECT_NE(diff.find(std::string("row 5, characters:\n") + expected + screen + "  " + std::string(kCol, ' ') + "^\n"),
            std::string::npos)
      << diff;
  EXPECT_EQ(diff.find("attributes"), std::string::npos) << diff;
}

TEST_F(ExpectReport, TheUpdateSwitchRewritesOnlyWhatChangedAndKeepsTheMasks) {
  const std::string rectangles = Read(golden() / "02-rectangles.txt");  // random parts masked with ¤ and ..
  const std::string overview = Read(golden() / "03-overview.txt");
  ASSERT_NE(rectangles.find("¤"), std::string::npos);
  ASSERT_NE(rectangles.find(".."), std::string::npos);
  Edit(golden() / "02-rectangles.txt", 26, 0, "4E");  // the first attribute
  Edit(golden() / "03-overview.txt", kRow, kAByte, "o");
  const fs::path last = golden() / "24-functions.txt";
  const std::string functions = Read(last);
  fs::remove(last);  // a prompt with no expected screen yet
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  for (const auto& e : fs::directory_iterator(golden())) fs::last_write_time(e.path(), old);

  const auto o = Run("VUPC_EXPECT_UPDATE=1");
  EXPECT_EQ(o.status, 1) << o.output;  // the demonstration's own end
  EXPECT_NE(o.output.find("VUPC_EXPECT_UPDATE: prompt 2: rewrote"), std::string::npos) << o.output;
  EXPECT_NE(o.output.find("VUPC_EXPECT_UPDATE: prompt 3: rewrote"), std::string::npos) << o.output;
  EXPECT_NE(o.output.find("VUPC_EXPECT_UPDATE: prompt 24: wrote the new"), std::string::npos) << o.output;
  EXPECT_EQ(std::count(o.output.begin(), o.output.end(), '\n'), 3) << o.output;
  EXPECT_EQ(Read(golden() / "02-rectangles.txt"), rectangles);  // as it was, masks and all
  EXPECT_EQ(Read(golden() / "03-overview.txt"), overview);
  EXPECT_EQ(Read(golden() / "024.txt"), functions);
  for (const auto& e : fs::directory_iterator(golden())) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("02-") || name.starts_with("03-") || name == "024.txt") continue;
    EXPECT_EQ(fs::last_write_time(e.path()), old) << name << " was rewritten";
  }
  // The report pictures what changed, and the screens now pass.
  EXPECT_TRUE(fs::exists(dir_ / "golden-report" / "002.png"));
  EXPECT_TRUE(fs::exists(dir_ / "golden-report" / "003.diff"));
  const auto again = Run("");
  EXPECT_EQ(again.status, 1) << again.output;
  EXPECT_EQ(again.output, "");
  // ... and the passing run took the earlier report away, leaving other files.
  EXPECT_FALSE(fs::exists(dir_ / "golden-report" / "002.png"));
  EXPECT_FALSE(fs::exists(dir_ / "golden-report" / "003.diff"));
}

TEST_F(ExpectReport, AReportDirectoryThatWouldTouchTheExpectedScreensIsRefused) {
  fs::create_directories(dir_ / "elsewhere");
  fs::create_symlink(dir_ / "elsewhere", dir_ / "link");
  fs::create_symlink(golden(), dir_ / "into-golden");
  Write(dir_ / "a-file", "");
  const std::string g = golden().string(), d = dir_.string();
  for (const std::string& settings :
       {"VUPC_EXPECT_REPORT='" + g + "'", "VUPC_EXPECT_REPORT='" + g + "/report'",
        "VUPC_EXPECT_REPORT='" + d + "/into-golden/report'", "VUPC_EXPECT_REPORT='" + d + "/link'",
        "VUPC_EXPECT_REPORT='" + d + "/a-file'", std::string("VUPC_EXPECT_UPDATE=yes")}) {
    const auto o = Run(settings);
    EXPECT_EQ(o.status, 78) << settings << ": " << o.output;
  }
  const auto o =
      vu_test::RunCommand("env VUPC_HOST=headless VUPC_EXPECT_REPORT=x '" + std::string(VUDEMO_BINARY) + "'");
  EXPECT_EQ(o.status, 78) << o.output;
  EXPECT_TRUE(fs::is_empty(dir_ / "elsewhere"));
  // A report directory named elsewhere takes the report there.
  Edit(golden() / "01-title.txt", 27, 0, "4E");
  const auto named = Run("VUPC_EXPECT_REPORT='" + d + "/elsewhere'");
  EXPECT_EQ(named.status, 65) << named.output;
  EXPECT_TRUE(fs::exists(dir_ / "elsewhere" / "001.png"));
  EXPECT_NE(Read(dir_ / "elsewhere" / "001.diff").find("row 2, attributes:"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "golden-report"));
}

// The C++ test API: a failed comparison gets the same picture.
TEST(ExpectReportApi, AFailedComparisonWritesThePictureAndTheDiff) {
  const fs::path dir = fs::temp_directory_path() / ("vudemo-expect-api-" + std::to_string(getpid()));
  fs::remove_all(dir);
  hosts::HeadlessMachine m;
  vuscreen::VuInit();
  vuscreen::VuWrite(3, 5, 0x1F, "Hello");
  const std::string right = hosts::ScreenFile(m.Display());
  EXPECT_FALSE(m.Expect(right, dir.string(), "hello"));
  EXPECT_FALSE(fs::exists(dir));  // nothing to show

  std::string wrong = right;
  wrong.replace(wrong.find("Hello"), 5, "Hallo");
  const auto diff = m.Expect(wrong, dir.string(), "hello");
  ASSERT_TRUE(diff);
  EXPECT_EQ(diff->col, 6u);
  std::string error;
  const auto picture = hosts::ReadPng((dir / "hello.png").string(), error);
  ASSERT_TRUE(picture) << error;
  EXPECT_TRUE(Outlined(*picture, 0, 2, 5));
  EXPECT_TRUE(Outlined(*picture, kHalf, 2, 5));
  EXPECT_EQ(RedDots(*picture), 2u * (2 * kCellW + 2 * kCellH - 4));
  EXPECT_NE(Read(dir / "hello.diff").find("- " + std::string(4, ' ') + "Hallo"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace

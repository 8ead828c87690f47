// SPDX-License-Identifier: MIT
#include "ExpectReport.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "ScreenDirectory.h"
#include "pc/SettingValue.h"
#include "pictures/png/Png.h"
#include "pictures/text/ScreenDump.h"

namespace hosts {

namespace fs = std::filesystem;

namespace {

// A cell's border, one dot wide, in the outline colour.
void Outline(raster::Image& image, unsigned x0, unsigned y0, unsigned w, unsigned h) {
  // Dots are three bytes each, rows packed without padding: in an image 100 dots wide, dot (2, 1)
  // starts at byte (100 + 2) * 3 = 306. Nothing is clipped, so the rectangle must lie inside the
  // image.
  const auto put = [&](unsigned x, unsigned y) {
    const std::size_t at = (std::size_t{y} * image.width + x) * 3;
    image.rgb[at] = kDifferenceOutline.r, image.rgb[at + 1] = kDifferenceOutline.g,
    image.rgb[at + 2] = kDifferenceOutline.b;
  };
  for (unsigned x = x0; x < x0 + w; ++x) put(x, y0), put(x, y0 + h - 1);
  for (unsigned y = y0; y < y0 + h; ++y) put(x0, y), put(x0 + w - 1, y);
}

}  // namespace

// Draws both screens with the same fonts and joins them row by row. The copies use the left
// picture's width and height for both, so the two renderings must have the same size.
raster::Image DifferencePicture(const pc::Display& d, std::string_view file) {
  const raster::Image screen = raster::RenderFrame(d, raster::Cp437Fonts());
  const raster::Image expected = raster::RenderFrame(ExpectedDisplay(d, file), raster::Cp437Fonts());
  raster::Image out;
  // Two 640-dot screens give 2 * 640 + 16 = 1296 dots.
  out.width = 2 * screen.width + kReportGapDots;
  out.height = screen.height;
  out.rgb.resize(std::size_t{out.width} * out.height * 3);
  for (unsigned y = 0; y < out.height; ++y) {
    std::uint8_t* row = &out.rgb[std::size_t{y} * out.width * 3];
    const std::size_t line = std::size_t{screen.width} * 3;
    std::copy_n(&screen.rgb[y * line], line, row);
    for (unsigned x = 0; x < kReportGapDots; ++x) {
      row[line + 3 * x] = kReportGap.r, row[line + 3 * x + 1] = kReportGap.g, row[line + 3 * x + 2] = kReportGap.b;
    }
    std::copy_n(&expected.rgb[y * line], line, row + line + kReportGapDots * 3);
  }
  const std::vector<bool> differs = DifferingCells(d, file);
  // Without cells to mark, the plain pair is the result; the zero tests must come before the
  // divisions below.
  if (differs.empty() || d.cols == 0 || d.rows == 0) return out;
  // A 720 by 400 picture of 80 by 25 cells has cells of 9 by 16 dots. Below two dots an outline
  // would cover the whole cell.
  const unsigned cw = screen.width / d.cols, ch = screen.height / d.rows;
  if (cw < 2 || ch < 2) return out;
  for (unsigned r = 0; r < d.rows; ++r) {
    for (unsigned c = 0; c < d.cols; ++c) {
      if (!differs[r * d.cols + c]) continue;
      Outline(out, c * cw, r * ch, cw, ch);
      // The same cell in the right half: with 9-dot cells on a 720-dot screen, column index 3
      // starts at 720 + 16 + 27 = 763.
      Outline(out, screen.width + kReportGapDots + c * cw, r * ch, cw, ch);
    }
  }
  return out;
}

fs::path ReportDirectory(const std::string& expect, const std::string& setting, std::string& error) {
  std::error_code ec;
  fs::path dir = setting;
  if (dir.empty()) {
    // Made absolute first, so that a bare "golden" also has a parent to put "golden-report" in.
    fs::path e = fs::absolute(expect, ec).lexically_normal();
    if (!e.has_filename()) e = e.parent_path();  // "golden/" is "golden"
    dir = e.parent_path() / (e.filename().string() + "-report");
  }
  const std::string shown = pc::QuotedSetting(dir.string(), 200);
  // Links in the part of the path that exists are resolved and a missing tail is accepted, so a
  // report directory not made yet can be compared too.
  const fs::path where = fs::weakly_canonical(fs::absolute(dir, ec), ec);
  const fs::path expected = fs::weakly_canonical(fs::absolute(expect, ec), ec);
  // Compares whole path components: golden/out runs through all of golden and is refused, while
  // golden-report differs in its last component and passes.
  const auto [e, w] = std::mismatch(expected.begin(), expected.end(), where.begin(), where.end());
  if (e == expected.end()) {
    error = shown + " is in the expected screens' directory, which is only read";
    return {};
  }
  // Looks at the link itself, not its target. A missing directory is fine, since WriteExpectReport
  // makes it.
  const fs::file_type type = fs::symlink_status(dir, ec).type();
  if (type == fs::file_type::symlink) {
    error = shown + " is a link (reports go into a directory of their own)";
    return {};
  }
  if (type != fs::file_type::not_found && type != fs::file_type::directory) {
    error = shown + " is not a directory";
    return {};
  }
  return dir;
}

bool WriteExpectReport(const fs::path& dir, const std::string& name, const std::string& title, const pc::Display& d,
                       std::string_view file, std::string& error) {
  std::error_code ec;
  const std::string shown = pc::QuotedSetting(dir.string(), 200);
  if (fs::symlink_status(dir, ec).type() == fs::file_type::symlink) {
    error = shown + " is a link (a report goes into a directory of its own)";
    return false;
  }
  fs::create_directories(dir, ec);
  // The directory on disk decides, not ec, so one that already existed counts as success.
  if (!fs::is_directory(fs::symlink_status(dir, ec))) {
    error = "cannot make the directory " + shown;
    return false;
  }
  const std::vector<std::uint8_t> png = EncodePng(DifferencePicture(d, file));
  const std::string diff = title + "\n" + RowDiff(d, file);
  // The views borrow from png and diff, which must stay alive through the loop. The picture goes
  // first, so a failure at the diff leaves the new picture in place.
  for (const auto& [path, bytes] :
       {std::pair{dir / (name + ".png"), std::string_view(reinterpret_cast<const char*>(png.data()), png.size())},
        std::pair{dir / (name + ".diff"), std::string_view(diff)}}) {
    const fs::file_type type = fs::symlink_status(path, ec).type();
    if (type == fs::file_type::regular || type == fs::file_type::symlink) fs::remove(path, ec);
    if (bytes.empty() || !WriteNewFile(path, bytes)) {
      error = "cannot write " + pc::QuotedSetting(path.string(), 200);
      return false;
    }
  }
  return true;
}

}  // namespace hosts

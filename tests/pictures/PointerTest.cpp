// SPDX-License-Identifier: MIT
// Dots of the picture, as a window or a page shows it, to the mouse driver's
// virtual screen: the cell a person points at is the cell the driver reports.
#include <gtest/gtest.h>

#include "machine/HeadlessMachine.h"
#include "pictures/raster/Pointer.h"

namespace {

using hosts::raster::DriverPoint;
using hosts::raster::DriverPointAt;
using pc::AdapterKind;

TEST(DriverPointAt, FollowsEachAdaptersGeometryScaleAndStretch) {
  struct Case {
    const char* what;
    pc::MachineConfig machine;
    hosts::raster::RenderOptions options;
    std::int64_t x, y;
    DriverPoint at;
  };
  const Case cases[] = {
      {"VGA top left", {}, {}, 0, 0, {0, 0}},
      {"VGA bottom right", {}, {}, 719, 399, {639, 199}},
      // Row 10, column 35 (1-based): dots 306-314 across, lines 144-159.
      {"VGA, in a cell", {}, {}, 310, 152, {275, 76}},
      {"VGA, a cell's first dot", {}, {}, 306, 144, {272, 72}},
      {"VGA, the dot before it", {}, {}, 305, 143, {271, 71}},
      {"scale 3", {}, {.scale = 3}, 930, 456, {275, 76}},
      {"scale 2 stretched to 4:3", {}, {.scale = 2, .aspect43 = true}, 620, 410, {275, 75}},
      {"CGA's doubled lines", {.adapter = AdapterKind::CGA}, {}, 639, 399, {639, 199}},
      {"CGA's lines as they are", {.adapter = AdapterKind::CGA}, {.cgaDoubleLines = false}, 0, 199, {0, 199}},
      {"EGA at 43 rows: the black lines below", {.adapter = AdapterKind::EGA, .rows = 43}, {}, 5, 349, {5, 343}},
      {"VGA at 50 rows", {.rows = 50}, {}, 0, 399, {0, 399}},
      {"40 columns: 16 to a column", {.mode = 1}, {}, 719, 0, {639, 0}},
      {"MDA", {.adapter = AdapterKind::MDA, .mode = 7}, {}, 719, 349, {639, 199}},
      {"graphics: the mode's lines", {.mode = 0x13}, {}, 639, 199, {639, 199}},
      {"left of and below the picture", {}, {}, -40, 5000, {0, 199}},
      {"above and right of it", {}, {}, 9000, -1, {639, 0}},
  };
  for (const Case& c : cases) {
    hosts::HeadlessMachine m(c.machine);
    const DriverPoint at = DriverPointAt(m.Display(), c.options, c.x, c.y);
    EXPECT_EQ(at, c.at) << c.what << ": " << at.x << "," << at.y;
  }
}

}  // namespace

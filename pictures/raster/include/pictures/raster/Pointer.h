// SPDX-License-Identifier: MIT
// Where a dot of the adapter's picture lies on the mouse driver's virtual
// screen (pc/Input.h: 640 across, 8 to a text row; in a graphics mode the
// mode's own lines), so that a host which shows the picture scaled, stretched
// or in a CGA's doubled lines hands the driver the point a person points at.
#pragma once

#include <cstdint>

#include "pc/Display.h"
#include "pictures/raster/Renderer.h"

namespace hosts::raster {

struct DriverPoint {
  std::uint16_t x = 0, y = 0;
  friend bool operator==(const DriverPoint&, const DriverPoint&) = default;
};

// The dot (`dotX`, `dotY`) of the picture RenderFrame draws of `display` with
// `options`. A dot outside the picture counts as the nearest one of its edge;
// the lines below the last text row as that row.
DriverPoint DriverPointAt(const pc::Display& display, const RenderOptions& options, std::int64_t dotX,
                          std::int64_t dotY);

}  // namespace hosts::raster

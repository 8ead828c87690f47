// SPDX-License-Identifier: MIT
// INT 33h: a mouse driver for the text modes, as the common drivers of the
// era answer. Positions are on the driver's virtual screen: 640 wide (8 per
// column, 16 in the 40-column modes), 8 per row whatever the rows; in text
// modes they are reported as the top-left corner of the cell. Calls that hand
// the driver a far pointer (event handlers, state save) cannot run the
// program's code here: they are answered as by a driver that lacks them,
// with every register as it was, and so is every function not listed below.
#include <algorithm>
#include <mutex>
#include <tuple>

#include "PCImpl.h"
#include "VideoModes.h"

namespace pc {

namespace {

constexpr std::uint16_t kButtons = 3;
constexpr std::uint16_t kVersion = 0x0705;  // 7.05, BCD
constexpr std::uint8_t kPs2Mouse = 4;

std::uint16_t VirtualHeight(std::uint8_t mode, unsigned textRows) {
  if (IsTextMode(mode)) return static_cast<std::uint16_t>(textRows * 8);
  switch (mode) {
    case 0x0F:
    case 0x10: return 350;
    case 0x11:
    case 0x12: return 480;
    default: return 200;
  }
}

std::uint16_t Clamp(std::int32_t v, std::uint16_t lo, std::uint16_t hi) {
  return static_cast<std::uint16_t>(std::clamp<std::int32_t>(v, lo, hi));
}

}  // namespace

MouseScreen PC::Impl::MouseGeometry() const {
  const unsigned columns = std::max<unsigned>(1, BdaWord(bda::kColumns) & 0xFF);
  return {columns, TextRows(), std::max<unsigned>(1, 640 / columns), BdaWord(bda::kPageSize)};
}

std::pair<std::uint16_t, std::uint16_t> PC::Impl::MouseReported() const {
  if (!IsTextMode(mode)) return {mouse.x, mouse.y};
  const auto w = static_cast<std::uint16_t>(MouseGeometry().cellWidth);
  return {static_cast<std::uint16_t>(mouse.x / w * w), static_cast<std::uint16_t>(mouse.y / 8 * 8)};
}

bool PC::Impl::ConcealMouse() {
  bool changed = false;
  if (mouse.drawnAt) {
    SetVramCell(*mouse.drawnAt, mouse.under);
    mouse.drawnAt.reset();
    changed = true;
  }
  if (mouseCrtc) {
    std::lock_guard lock(mutex);
    mouseCrtc.reset();
    changed = true;
  }
  return changed;
}

bool PC::Impl::RevealMouse() {
  if (mouse.hideCounter != 0 || !IsTextMode(mode)) return false;
  const MouseScreen s = MouseGeometry();
  const unsigned row = mouse.y / 8, col = mouse.x / s.cellWidth;
  if (row >= s.rows || col >= s.cols) return false;  // off the screen: nothing to draw
  const std::uint32_t cell = mouse.page * s.pageSize / 2 + row * s.cols + col;
  if (mouse.hardware) {
    std::lock_guard lock(mutex);
    mouseCrtc = MouseCrtc{static_cast<std::uint16_t>(cell), {mouse.firstLine, mouse.lastLine}};
    return true;
  }
  const std::uint32_t at = static_cast<std::uint32_t>(VramIndex(cell * 2));
  mouse.under = VramCell(at);
  SetVramCell(at, static_cast<std::uint16_t>((mouse.under & mouse.screenMask) ^ mouse.cursorMask));
  mouse.drawnAt = at;
  return true;
}

bool PC::Impl::MouseInput(const InputEvent& e) {
  MouseState& d = mouse;
  switch (e.kind) {
    case InputEvent::Kind::Pointer: {
      std::int32_t x = e.x, y = e.y;
      if (e.cells) {
        x *= static_cast<std::int32_t>(MouseGeometry().cellWidth);
        y *= 8;
      }
      if (d.hostAt) {
        d.mickeysX8 += (x - d.hostAt->first) * d.ratioX;
        d.mickeysY8 += (y - d.hostAt->second) * d.ratioY;
        d.mickeysX8 = std::clamp(d.mickeysX8, -0x40000, 0x40000);
        d.mickeysY8 = std::clamp(d.mickeysY8, -0x40000, 0x40000);
      }
      d.hostAt = {x, y};
      const auto before = MouseReported();
      d.x = Clamp(x, d.minX, d.maxX);
      d.y = Clamp(y, d.minY, d.maxY);
      if (MouseReported() == before) return false;
      const bool hid = ConcealMouse();
      return RevealMouse() || hid;
    }
    case InputEvent::Kind::Press:
    case InputEvent::Kind::Release: {
      const auto b = static_cast<unsigned>(e.button);
      if (b >= kButtons) return false;
      const bool down = e.kind == InputEvent::Kind::Press;
      const auto bit = static_cast<std::uint8_t>(1u << b);
      if (((d.buttons & bit) != 0) == down) return false;  // no change: nothing happened
      d.buttons = static_cast<std::uint8_t>(down ? d.buttons | bit : d.buttons & ~bit);
      MouseState::Count& c = down ? d.presses[b] : d.releases[b];
      ++c.times;
      std::tie(c.x, c.y) = MouseReported();
      return false;
    }
    default: return false;
  }
}

bool PC::Impl::MouseInterrupt(adapter::Registers& r) {
  MouseState& d = mouse;
  if (!d.present) {  // no driver: nothing answers, and a reset finds no mouse
    if (r.AX == 0x0000) r.BX = 0;
    return false;
  }
  switch (r.AX) {
    case 0x0000:    // reset and status
    case 0x0021: {  // software reset
      const bool changed = ConcealMouse();
      const MouseState kept = d;
      d = MouseState{};
      d.present = true;
      d.reset = true;
      d.buttons = kept.buttons;  // a button held stays held
      d.hostAt = kept.hostAt;
      d.maxY = static_cast<std::uint16_t>(VirtualHeight(mode, TextRows()) - 1);
      d.x = static_cast<std::uint16_t>((d.maxX + 1) / 2);
      d.y = static_cast<std::uint16_t>((d.maxY + 1) / 2);
      r.AX = 0xFFFF;
      r.BX = kButtons;
      return changed;
    }
    case 0x0001:  // show
      if (d.hideCounter < 0 && ++d.hideCounter == 0) return RevealMouse();
      return false;
    case 0x0002: {  // hide
      const bool shown = d.hideCounter == 0;
      if (d.hideCounter > -32768) --d.hideCounter;
      return shown && ConcealMouse();
    }
    case 0x0003: {  // position and buttons
      const auto [x, y] = MouseReported();
      r.BX = d.buttons;
      r.CX = x;
      r.DX = y;
      return false;
    }
    case 0x0004: {  // set position
      const bool hid = ConcealMouse();
      d.x = Clamp(static_cast<std::int16_t>(r.CX), d.minX, d.maxX);
      d.y = Clamp(static_cast<std::int16_t>(r.DX), d.minY, d.maxY);
      return RevealMouse() || hid;
    }
    case 0x0005:    // presses
    case 0x0006: {  // releases
      auto& counts = r.AX == 0x0005 ? d.presses : d.releases;
      const std::uint16_t b = r.BX;
      r.AX = d.buttons;
      if (b >= kButtons) {
        r.BX = r.CX = r.DX = 0;
        return false;
      }
      r.BX = counts[b].times;
      r.CX = counts[b].x;
      r.DX = counts[b].y;
      counts[b].times = 0;
      return false;
    }
    case 0x0007:    // horizontal range
    case 0x0008: {  // vertical range
      // Either order; a negative bound counts as 0.
      const auto a = static_cast<std::int16_t>(r.CX), b = static_cast<std::int16_t>(r.DX);
      const auto lo = static_cast<std::uint16_t>(std::max<std::int16_t>(0, std::min(a, b)));
      const auto hi = static_cast<std::uint16_t>(std::max<std::int16_t>(0, std::max(a, b)));
      const bool hid = ConcealMouse();
      if (r.AX == 0x0007) {
        d.minX = lo;
        d.maxX = hi;
        d.x = Clamp(d.x, lo, hi);
      } else {
        d.minY = lo;
        d.maxY = hi;
        d.y = Clamp(d.y, lo, hi);
      }
      return RevealMouse() || hid;
    }
    case 0x000A: {  // text cursor
      const bool hid = ConcealMouse();
      d.hardware = r.BX != 0;
      if (d.hardware) {
        d.firstLine = r.CL();
        d.lastLine = r.DL();
      } else {
        d.screenMask = r.CX;
        d.cursorMask = r.DX;
      }
      return RevealMouse() || hid;
    }
    case 0x000B:  // motion counters
      r.CX = static_cast<std::uint16_t>(d.mickeysX8 / 8);
      r.DX = static_cast<std::uint16_t>(d.mickeysY8 / 8);
      d.mickeysX8 %= 8;
      d.mickeysY8 %= 8;
      return false;
    case 0x000F:  // mickeys per 8 pixels
      d.ratioX = static_cast<std::uint16_t>(std::clamp<std::int16_t>(static_cast<std::int16_t>(r.CX), 1, 32767));
      d.ratioY = static_cast<std::uint16_t>(std::clamp<std::int16_t>(static_cast<std::int16_t>(r.DX), 1, 32767));
      return false;
    case 0x0013: d.doubleSpeed = r.DX; return false;  // double-speed threshold
    case 0x001A:                                      // set sensitivity
      d.sensitivityX = r.BX;
      d.sensitivityY = r.CX;
      d.doubleSpeed = r.DX;
      return false;
    case 0x001B:  // get sensitivity
      r.BX = d.sensitivityX;
      r.CX = d.sensitivityY;
      r.DX = d.doubleSpeed;
      return false;
    case 0x001D: {  // display page
      const bool hid = ConcealMouse();
      d.page = r.BX;
      return RevealMouse() || hid;
    }
    case 0x001E: r.BX = d.page; return false;
    case 0x0024:  // driver version, mouse type and interrupt
      r.BX = kVersion;
      r.CH() = kPs2Mouse;
      r.CL() = 0;
      return false;
    default: return false;
  }
}

}  // namespace pc

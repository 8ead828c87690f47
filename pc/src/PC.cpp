// SPDX-License-Identifier: MIT
#include "pc/PC.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "PCImpl.h"
#include "VideoModes.h"

namespace pc {

namespace {

std::size_t VramSize(AdapterKind kind) {
  switch (kind) {
    case AdapterKind::MDA: return 0x1000;
    case AdapterKind::CGA: return 0x4000;
    default: return 0x8000;  // EGA/VGA text: the 32 KB window, planes 0 and 1 odd/even
  }
}

std::vector<std::uint8_t> VideoRom(AdapterKind kind) {
  std::size_t size = kind == AdapterKind::VGA ? 0x8000 : kind == AdapterKind::EGA ? 0x4000 : 0;
  std::vector<std::uint8_t> rom(size, 0);
  if (size != 0) {
    rom[0] = 0x55;
    rom[1] = 0xAA;
    rom[2] = static_cast<std::uint8_t>(size / 512);
  }
  return rom;
}

}  // namespace

PC::Impl::Impl(AdapterKind k) : kind(k), ram(kRamSize), vram(VramSize(k)), rom(VideoRom(k)) {}

void PC::Impl::Snapshot(Display& d) const {
  d.adapter = kind;
  d.mode = mode;
  d.text = IsTextMode(mode);
  d.mono = mode == 7;
  d.cols = cols;
  d.rows = rows;
  d.cellHeight = cellHeight;
  d.scanLines = scanLines;
  d.blink = blink;
  d.cursor = {};
  if (!d.text) {
    d.cells.clear();
    return;
  }
  const unsigned count = static_cast<unsigned>(rows) * cols;
  d.cells.resize(count);
  // Little-endian cells are the bytes of video memory as they lie.
  LoadVram(static_cast<std::uint32_t>(startAddress) * 2, count * 2, reinterpret_cast<std::uint8_t*>(d.cells.data()));
  const auto address = mouseCrtc ? mouseCrtc->address : cursorAddress;
  const auto index = static_cast<std::uint16_t>(address - startAddress);
  if (index < count) {
    d.cursor = ShownCursor(kind, mouseCrtc ? mouseCrtc->lines : cursor, cellHeight);
    d.cursor.row = static_cast<std::uint8_t>(index / cols);
    d.cursor.col = static_cast<std::uint8_t>(index % cols);
  }
}

PC::PC(const MachineConfig& config, Host& host)
    : adapter_(config.adapter), host_(host), impl_(std::make_unique<Impl>(config.adapter)) {
  if (auto problem = Validate(config); !problem.empty()) throw std::invalid_argument(problem);
  Impl& m = *impl_;
  // Power-on: what the POST leaves in the data area for the adapter found.
  const bool mono = config.adapter == AdapterKind::MDA || config.mode == 7;
  m.SetBdaWord(bda::kEquipment, mono ? 0x0030 : 0x0020);
  switch (config.adapter) {
    case AdapterKind::MDA: m.scanLines = m.nextScanLines = 350; break;
    case AdapterKind::CGA: m.scanLines = m.nextScanLines = 200; break;
    case AdapterKind::EGA: m.scanLines = m.nextScanLines = 350; break;
    case AdapterKind::VGA:
      m.scanLines = m.nextScanLines = config.rows == 43 ? 350 : 400;
      m.SetBda(bda::kVgaFlags, config.rows == 43 ? 0x11 : 0x51);
      break;
  }
  if (config.adapter == AdapterKind::EGA || config.adapter == AdapterKind::VGA) {
    m.SetBda(bda::kVideoControl, 0x60);
    m.SetBda(bda::kVideoSwitches, 0x09);
  }
  m.ResetKeyboard();
  m.mouse.present = config.mouse;
  m.SetMode(config.mode);
  if (config.rows != 25) m.LoadRomFont(8);
  if (config.cursor) {
    m.SetCursorShape(static_cast<std::uint8_t>(*config.cursor >> 8), static_cast<std::uint8_t>(*config.cursor));
  }
  host_.Attach(this);
}

PC::~PC() { host_.Attach(nullptr); }

Display PC::Snapshot() const {
  Display d;
  Snapshot(d);
  return d;
}

void PC::Snapshot(Display& into) const {
  std::lock_guard lock(impl_->mutex);
  impl_->Snapshot(into);
}

std::optional<CellRun> PC::LastWritten() const {
  const std::uint64_t run = impl_->written.load(std::memory_order_acquire);
  std::lock_guard lock(impl_->mutex);
  const Impl& m = *impl_;
  if ((run & Impl::kWritten) == 0 || !IsTextMode(m.mode)) return std::nullopt;
  // Only the part of the run on the page shown.
  const std::uint64_t start = m.startAddress, end = start + static_cast<std::uint64_t>(m.rows) * m.cols;
  const std::uint64_t first = std::max(run & 0xFFFFFFFF, start), last = std::min(run >> 32 & 0x7FFFFFFF, end - 1);
  if (first > last) return std::nullopt;
  return CellRun{static_cast<unsigned>(first - start), static_cast<unsigned>(last - start)};
}

void Host::Exit(int status) { std::exit(status); }

}  // namespace pc

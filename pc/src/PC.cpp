#include "pc/PC.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "PCImpl.h"
#include "VideoModes.h"

namespace pc {

namespace {

constexpr std::uint32_t kRamSize = 0xA0000;  // 640 KB
constexpr std::uint32_t kRomBase = 0xC0000;

constexpr std::uint32_t Linear(std::uint16_t segment, std::uint16_t offset) {
  return ((static_cast<std::uint32_t>(segment) << 4) + offset) & 0xFFFFFu;  // A20 off: wraps at 1 MB
}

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

PC::Impl::Impl(AdapterKind k) : kind(k), ram(kRamSize, 0), vram(VramSize(k), 0), rom(VideoRom(k)) {}

std::uint8_t PC::Impl::Read(std::uint32_t linear) const {
  if (linear < kRamSize) return ram[linear];
  if (window != 0 && linear >= window && linear < window + 0x8000) return Vram(linear - window);
  if (linear >= kRomBase && linear < kRomBase + rom.size()) return rom[linear - kRomBase];
  return 0xFF;  // nothing decodes the address: the bus floats high
}

bool PC::Impl::Write(std::uint32_t linear, std::uint8_t value) {
  if (linear < kRamSize) {
    ram[linear] = value;
    return false;
  }
  if (window != 0 && linear >= window && linear < window + 0x8000) {
    Vram(linear - window) = value;
    return true;
  }
  return false;  // ROM and empty space ignore writes
}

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
  for (unsigned i = 0; i < count; ++i) {
    const std::uint32_t at = (static_cast<std::uint32_t>(startAddress) + i) * 2;
    d.cells[i] = static_cast<std::uint16_t>(Vram(at) | Vram(at + 1) << 8);
  }
  const auto index = static_cast<std::uint16_t>(cursorAddress - startAddress);
  if (index < count) {
    d.cursor = ShownCursor(kind, cursor, cellHeight);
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
  m.SetMode(config.mode);
  if (config.rows != 25) m.LoadRomFont(8);
  if (config.cursor) {
    m.SetCursorShape(static_cast<std::uint8_t>(*config.cursor >> 8), static_cast<std::uint8_t>(*config.cursor));
  }
  host_.Attach(this);
}

PC::~PC() { host_.Attach(nullptr); }

std::uint8_t PC::Read(std::uint16_t segment, std::uint16_t offset) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->Read(Linear(segment, offset));
}

void PC::Write(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  std::lock_guard lock(impl_->mutex);
  if (impl_->Write(Linear(segment, offset), value)) version_.fetch_add(1, std::memory_order_release);
}

std::uint16_t PC::ReadWord(std::uint16_t segment, std::uint16_t offset) const {
  std::lock_guard lock(impl_->mutex);
  const auto lo = impl_->Read(Linear(segment, offset));
  const auto hi = impl_->Read(Linear(segment, static_cast<std::uint16_t>(offset + 1)));
  return static_cast<std::uint16_t>(lo | hi << 8);
}

void PC::WriteWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
  std::lock_guard lock(impl_->mutex);  // both bytes under one lock: a cell is never seen half written
  bool video = impl_->Write(Linear(segment, offset), static_cast<std::uint8_t>(value));
  video |= impl_->Write(Linear(segment, static_cast<std::uint16_t>(offset + 1)), static_cast<std::uint8_t>(value >> 8));
  if (video) version_.fetch_add(1, std::memory_order_release);
}

Display PC::Snapshot() const {
  Display d;
  Snapshot(d);
  return d;
}

void PC::Snapshot(Display& into) const {
  std::lock_guard lock(impl_->mutex);
  impl_->Snapshot(into);
}

void Host::Exit(int status) { std::exit(status); }

}  // namespace pc

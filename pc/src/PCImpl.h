// The insides of the emulated PC: its memory, the adapter's registers and the
// BIOS services. The BIOS keeps its state in the BIOS data area, as a real one
// does, so a program reading that memory and one calling the BIOS agree.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "CursorShape.h"
#include "adapter/BiosDataArea.h"
#include "adapter/Registers.h"
#include "pc/PC.h"

namespace pc {

namespace bda = adapter::bda;

struct PC::Impl {
  explicit Impl(AdapterKind kind);

  // --- memory: callers hold `mutex` ------------------------------------------
  std::uint8_t Read(std::uint32_t linear) const;
  // Returns true when the byte landed in video memory.
  bool Write(std::uint32_t linear, std::uint8_t value);

  std::uint8_t Bda(std::uint16_t offset) const { return ram[0x400u + offset]; }
  std::uint16_t BdaWord(std::uint16_t offset) const {
    return static_cast<std::uint16_t>(Bda(offset) | Bda(static_cast<std::uint16_t>(offset + 1)) << 8);
  }
  void SetBda(std::uint16_t offset, std::uint8_t v) { ram[0x400u + offset] = v; }
  void SetBdaWord(std::uint16_t offset, std::uint16_t v) {
    SetBda(offset, static_cast<std::uint8_t>(v));
    SetBda(static_cast<std::uint16_t>(offset + 1), static_cast<std::uint8_t>(v >> 8));
  }

  // Video memory as the adapter addresses it, wrapping at its size.
  std::uint8_t& Vram(std::uint32_t offset) { return vram[offset & (vram.size() - 1)]; }
  std::uint8_t Vram(std::uint32_t offset) const { return vram[offset & (vram.size() - 1)]; }

  // --- the video BIOS (INT 10h): callers hold `mutex` -------------------------
  // Returns true when what the monitor shows may have changed.
  bool VideoInterrupt(adapter::Registers& r);
  bool SetMode(std::uint8_t al);
  bool SetCursorShape(std::uint8_t ch, std::uint8_t cl);
  bool SetCursorPosition(std::uint8_t page, std::uint8_t row, std::uint8_t col);
  bool SelectPage(std::uint8_t page);
  bool Scroll(bool up, std::uint8_t lines, std::uint8_t attr, std::uint8_t top, std::uint8_t left, std::uint8_t bottom,
              std::uint8_t right);
  bool LoadRomFont(std::uint8_t height);
  bool SetBlink(bool on);
  std::uint8_t TextRows() const;  // rows the BIOS believes the screen has
  void UpdateCrtcCursorAddress();

  void Snapshot(Display& into) const;

  const AdapterKind kind;
  mutable std::mutex mutex;
  std::vector<std::uint8_t> ram;   // conventional memory, 0-9FFFFh
  std::vector<std::uint8_t> vram;  // text/CGA memory the CPU window reaches
  std::vector<std::uint8_t> rom;   // video BIOS ROM at C0000h (EGA/VGA)

  // Adapter hardware state.
  std::uint8_t mode = 3;
  std::uint32_t window = 0xB8000;     // where the CPU sees vram; 0 when none
  std::uint16_t scanLines = 400;      // 200, 350 or 400
  std::uint16_t nextScanLines = 400;  // VGA: chosen with AH=12h BL=30h for the next mode set
  std::uint8_t cellHeight = 16;
  std::uint8_t rows = 25;
  std::uint8_t cols = 80;
  std::uint16_t startAddress = 0;   // CRTC, in cells
  std::uint16_t cursorAddress = 0;  // CRTC, in cells
  CrtcCursor cursor{};
  bool blink = true;
};

}  // namespace pc

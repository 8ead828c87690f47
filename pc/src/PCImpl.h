// SPDX-License-Identifier: MIT
// The insides of the emulated PC: its memory, the adapter's registers and the
// BIOS services. The BIOS keeps its state in the BIOS data area, as a real one
// does, so a program reading that memory and one calling the BIOS agree.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "AtomicBytes.h"
#include "CursorShape.h"
#include "MouseDriver.h"
#include "adapter/BiosDataArea.h"
#include "adapter/Registers.h"
#include "pc/Input.h"
#include "pc/PC.h"

namespace pc {

// The 1 MB address space.
inline constexpr std::uint32_t kRamSize = 0xA0000;  // 640 KB
inline constexpr std::uint32_t kRomBase = 0xC0000;
inline constexpr std::uint32_t kWindowSize = 0x8000;  // the adapter's window: 32 KB
inline constexpr std::uint32_t kAddressSpace = 0x100000;

// Whether the adapter's window, placed at `at` (0: nowhere), decodes `linear`.
constexpr bool InWindow(std::uint32_t linear, std::uint32_t at) {
  return at != 0 && linear >= at && linear < at + kWindowSize;
}

constexpr std::uint32_t Linear(std::uint16_t segment, std::uint16_t offset) {
  return ((static_cast<std::uint32_t>(segment) << 4) + offset) & (kAddressSpace - 1);  // A20 off: wraps at 1 MB
}

namespace bda = adapter::bda;

// The regions of the address space.
enum class Where { Ram, Video, Rom, Empty };

struct PC::Impl {
  explicit Impl(AdapterKind kind);

  // --- memory: no lock; memory is the program thread's (see AtomicBytes) ----
  std::uint8_t Read(std::uint32_t linear) const;
  // Returns true when the byte landed in video memory.
  bool Write(std::uint32_t linear, std::uint8_t value);

  std::uint8_t Bda(std::uint16_t offset) const { return ram.Load(0x400u + offset); }
  std::uint16_t BdaWord(std::uint16_t offset) const {
    return static_cast<std::uint16_t>(Bda(offset) | Bda(static_cast<std::uint16_t>(offset + 1)) << 8);
  }
  void SetBda(std::uint16_t offset, std::uint8_t v) { ram.Store(0x400u + offset, v); }
  void SetBdaWord(std::uint16_t offset, std::uint16_t v) {
    SetBda(offset, static_cast<std::uint8_t>(v));
    SetBda(static_cast<std::uint16_t>(offset + 1), static_cast<std::uint8_t>(v >> 8));
  }

  // The run of cells stored last, for PC::LastWritten: stored by the
  // program's thread only, read by a host's. Cell indexes in video memory,
  // first in the low half, last in the high; 0: none.
  std::atomic<std::uint64_t> written{0};
  static constexpr std::uint64_t kWritten = 1ull << 63;
  // Notes a store into cells first..last of video memory: a store that
  // starts at the cell stored last, or right after it, goes on its run.
  void NoteWritten(std::size_t first, std::size_t last) {
    const std::uint64_t now = written.load(std::memory_order_relaxed);
    const auto end = static_cast<std::size_t>(now >> 32 & 0x7FFFFFFF);
    std::uint64_t start = first;
    if ((now & kWritten) && (first == end || first == end + 1)) start = now & 0xFFFFFFFF;
    written.store(kWritten | static_cast<std::uint64_t>(last) << 32 | start, std::memory_order_release);
  }

  // Splits a run of `len` bytes at `offset` (wrapping at 64 KB) into pieces
  // that each lie in one region without a wrap: visit(where, index, pos, n)
  // for run positions [pos, pos + n) at [index, index + n) of that region.
  // `windowAt` is a value `window` had.
  template <class Visit>
  void ForEachPiece(std::uint32_t windowAt, std::uint16_t segment, std::uint16_t offset, std::size_t len,
                    Visit visit) const;

  // Video memory as the adapter addresses it, wrapping at its size. A cell
  // (an even offset) is loaded and stored as one.
  std::size_t VramIndex(std::uint32_t offset) const { return offset & (vram.size() - 1); }
  std::uint8_t Vram(std::uint32_t offset) const { return vram.Load(VramIndex(offset)); }
  void SetVram(std::uint32_t offset, std::uint8_t v) { vram.Store(VramIndex(offset), v); }
  std::uint16_t VramCell(std::uint32_t offset) const {
    if (offset % 2 == 0) return vram.LoadPair(VramIndex(offset));
    return static_cast<std::uint16_t>(Vram(offset) | Vram(offset + 1) << 8);
  }
  // `len` bytes from `offset` on, wrapping at the memory's end.
  void LoadVram(std::uint32_t offset, std::size_t len, std::uint8_t* into) const;
  void StoreVram(std::uint32_t offset, std::size_t len, const std::uint8_t* from);
  void SetVramCell(std::uint32_t offset, std::uint16_t v) {
    if (offset % 2 == 0) return vram.StorePair(VramIndex(offset), v);
    SetVram(offset, static_cast<std::uint8_t>(v));  // two halves of two cells
    SetVram(offset + 1, static_cast<std::uint8_t>(v >> 8));
  }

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

  // --- the keyboard BIOS (KeyboardBios.cpp): buffer and shift flags ----------
  void ResetKeyboard();  // power-on: an empty buffer, no shift key held
  // Puts a key at the buffer's tail; false (the key lost) when it is full.
  bool BufferKey(std::uint16_t key);
  // The key at the buffer's head, taken or left there; nullopt when empty.
  std::optional<std::uint16_t> BufferedKey(bool take);
  // A key typed: Insert toggles its flag, and the key goes into the buffer.
  void KeyTyped(std::uint16_t key);
  std::pair<std::uint16_t, std::uint16_t> KeyBufferEnds();  // head and tail, made sane
  // The modifier keys held now (pc::held), the locks when the host knows them.
  void SetHeld(std::uint16_t keys, std::optional<std::uint8_t> locksOn);

  // --- the mouse driver (MouseDriver.cpp), on the program's thread -----------
  // Each returns true when what the monitor shows may have changed.
  bool MouseInterrupt(adapter::Registers& r);
  bool MouseInput(const InputEvent& e);
  bool ConcealMouse();  // the cell under the cursor put back
  bool RevealMouse();   // the cursor drawn where the pointer is, if shown
  MouseScreen MouseGeometry() const;
  // The position the program is told: the cell's top-left corner in text modes.
  std::pair<std::uint16_t, std::uint16_t> MouseReported() const;

  const AdapterKind kind;
  // Guards the adapter's registers below (not memory): the video BIOS and
  // Snapshot hold it.
  mutable std::mutex mutex;
  AtomicBytes ram;                      // conventional memory, 0-9FFFFh
  AtomicBytes vram;                     // text/CGA memory the CPU window reaches
  const std::vector<std::uint8_t> rom;  // video BIOS ROM at C0000h (EGA/VGA); never written
  // Where the CPU sees vram (0 when nowhere): set by a mode set, read by every
  // memory access without the lock.
  std::atomic<std::uint32_t> window{0xB8000};

  // Adapter hardware state.
  std::uint8_t mode = 3;
  std::uint16_t scanLines = 400;      // 200, 350 or 400
  std::uint16_t nextScanLines = 400;  // VGA: chosen with AH=12h BL=30h for the next mode set
  std::uint8_t cellHeight = 16;
  std::uint8_t rows = 25;
  std::uint8_t cols = 80;
  std::uint16_t startAddress = 0;   // CRTC, in cells
  std::uint16_t cursorAddress = 0;  // CRTC, in cells
  CrtcCursor cursor{};
  bool blink = true;

  MouseState mouse;
  std::optional<MouseCrtc> mouseCrtc;  // the driver's hardware cursor while shown; under `mutex`
};

}  // namespace pc

// SPDX-License-Identifier: MIT
// The emulated PC: 1 MB of real-mode address space with a text adapter in it,
// the BIOS data area, and the BIOS (and the two DOS) services a program calls.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "adapter/MemRows.h"
#include "adapter/Registers.h"
#include "pc/Display.h"
#include "pc/Host.h"
#include "pc/Machine.h"

namespace pc {

// Cells first..last of the page shown, as indexes row * cols + col.
struct CellRun {
  unsigned first = 0, last = 0;
  friend bool operator==(const CellRun&, const CellRun&) = default;
};

class PC {
 public:
  // Switches the machine on in the state `config` describes (throws
  // std::invalid_argument when Validate rejects it). `host` must outlive the PC.
  PC(const MachineConfig& config, Host& host);
  ~PC();
  PC(const PC&) = delete;
  PC& operator=(const PC&) = delete;

  AdapterKind adapter() const { return adapter_; }
  Host& host() const { return host_; }

  // A software interrupt, as adapter::Intr does it.
  void Interrupt(std::uint8_t interrupt, adapter::Registers& regs);

  // Memory, as adapter::Mem and its kin reach it. The CPU's: one thread at
  // a time (the program's) reads and stores; a host's threads only take
  // snapshots. A cell, or a word at an even address, is never seen half
  // stored.
  std::uint8_t Read(std::uint16_t segment, std::uint16_t offset) const;
  void Write(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
  std::uint16_t ReadWord(std::uint16_t segment, std::uint16_t offset) const;
  void WriteWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value);
  // Bulk accesses, as adapter::FillMemW and its kin describe them.
  void FillWords(const adapter::MemRows& at, std::uint16_t value);
  void FillEveryOther(const adapter::MemRows& at, std::uint8_t value);
  void WriteEveryOther(const adapter::MemRows& at, std::span<const std::uint8_t> bytes);
  void WriteBytes(const adapter::MemRows& at, std::span<const std::uint8_t> bytes);
  void WriteText(const adapter::MemRows& at, std::span<const std::uint8_t> chars, std::uint8_t attr);
  void ReadBytes(const adapter::MemRows& at, std::span<std::uint8_t> into) const;

  // What the monitor shows now. Safe to call from any thread.
  Display Snapshot() const;
  void Snapshot(Display& into) const;  // reuses `into`'s storage
  // Grows whenever something that Snapshot shows may have changed. Safe to
  // call from any thread.
  std::uint64_t Version() const { return version_.load(std::memory_order_acquire); }
  // Where the program wrote last: the run of cells written one after the
  // other up to the latest write to video memory (a string written left to
  // right is one run; a BIOS scroll's run is the line it blanked), cut to the
  // page shown. For a host that shows part of the screen and follows what the
  // program writes, even where it writes what was there already. nullopt
  // before any write, after a mode set, or when the run is off the page.
  // Safe to call from any thread.
  std::optional<CellRun> LastWritten() const;
  // Whether the mouse driver shows its text cursor now (its hide counter at
  // 0 in a text mode): a host that shows a pointer of its own hides that one
  // over the screen meanwhile. Safe to call from any thread.
  bool MouseCursorShown() const { return mouseShown_.load(std::memory_order_relaxed); }

 private:
  struct Impl;
  // Moves what the host has of the keyboard and the mouse (Host::TakeInput)
  // into the BIOS and the mouse driver.
  void TakeInput();
  // After a service that may show or hide the mouse's cursor.
  void NoteMouseShown();
  void KeyboardInterrupt(adapter::Registers& r);
  // After the stores it announces: a release store, no locked instruction,
  // as there is one writer (the program's thread).
  void Changed() { version_.store(version_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }
  template <class Source>
  void StoreRows(const adapter::MemRows& at, std::size_t items, const Source& source);

  AdapterKind adapter_;
  Host& host_;
  std::unique_ptr<Impl> impl_;
  std::atomic<std::uint64_t> version_{0};
  std::atomic<bool> mouseShown_{false};
};

}  // namespace pc

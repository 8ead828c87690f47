// The emulated PC: 1 MB of real-mode address space with a text adapter in it,
// the BIOS data area, and the BIOS (and the two DOS) services a program calls.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "adapter/Registers.h"
#include "pc/Display.h"
#include "pc/Host.h"
#include "pc/Machine.h"

namespace pc {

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

  std::uint8_t Read(std::uint16_t segment, std::uint16_t offset) const;
  void Write(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
  std::uint16_t ReadWord(std::uint16_t segment, std::uint16_t offset) const;
  void WriteWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value);

  // What the monitor shows now. Safe to call from any thread.
  Display Snapshot() const;
  void Snapshot(Display& into) const;  // reuses `into`'s storage
  // Grows whenever something that Snapshot shows may have changed. Safe to
  // call from any thread.
  std::uint64_t Version() const { return version_.load(std::memory_order_acquire); }

 private:
  struct Impl;
  AdapterKind adapter_;
  Host& host_;
  std::unique_ptr<Impl> impl_;
  std::atomic<std::uint64_t> version_{0};
};

}  // namespace pc

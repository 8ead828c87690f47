// SPDX-License-Identifier: MIT
// The register record of a software interrupt: the ten 16-bit registers of an
// 8086, with the byte halves of AX, BX, CX and DX reachable as AL/AH ... DL/DH.
#pragma once

#include <cstdint>

namespace adapter {

// One byte half of a 16-bit register, usable like a byte variable.
class ByteHalf {
 public:
  constexpr ByteHalf(std::uint16_t& word, unsigned shift) : word_(word), shift_(shift) {}
  constexpr operator std::uint8_t() const { return static_cast<std::uint8_t>(word_ >> shift_); }
  constexpr ByteHalf& operator=(std::uint8_t value) {
    const auto mask = static_cast<std::uint16_t>(0xFFu << shift_);
    word_ = static_cast<std::uint16_t>((word_ & ~mask) | (static_cast<unsigned>(value) << shift_));
    return *this;
  }
  constexpr ByteHalf& operator=(const ByteHalf& other) { return *this = static_cast<std::uint8_t>(other); }

 private:
  std::uint16_t& word_;
  unsigned shift_;
};

struct Registers {
  std::uint16_t AX = 0, BX = 0, CX = 0, DX = 0, BP = 0, SI = 0, DI = 0, DS = 0, ES = 0, Flags = 0;

  static constexpr std::uint16_t kCarry = 0x0001;
  static constexpr std::uint16_t kZero = 0x0040;

  constexpr ByteHalf AL() { return {AX, 0}; }
  constexpr ByteHalf AH() { return {AX, 8}; }
  constexpr ByteHalf BL() { return {BX, 0}; }
  constexpr ByteHalf BH() { return {BX, 8}; }
  constexpr ByteHalf CL() { return {CX, 0}; }
  constexpr ByteHalf CH() { return {CX, 8}; }
  constexpr ByteHalf DL() { return {DX, 0}; }
  constexpr ByteHalf DH() { return {DX, 8}; }

  constexpr std::uint8_t AL() const { return Low(AX); }
  constexpr std::uint8_t AH() const { return High(AX); }
  constexpr std::uint8_t BL() const { return Low(BX); }
  constexpr std::uint8_t BH() const { return High(BX); }
  constexpr std::uint8_t CL() const { return Low(CX); }
  constexpr std::uint8_t CH() const { return High(CX); }
  constexpr std::uint8_t DL() const { return Low(DX); }
  constexpr std::uint8_t DH() const { return High(DX); }

  constexpr bool Carry() const { return (Flags & kCarry) != 0; }
  constexpr void SetCarry(bool on) { Flags = static_cast<std::uint16_t>(on ? (Flags | kCarry) : (Flags & ~kCarry)); }

  friend constexpr bool operator==(const Registers&, const Registers&) = default;

 private:
  static constexpr std::uint8_t Low(std::uint16_t w) { return static_cast<std::uint8_t>(w); }
  static constexpr std::uint8_t High(std::uint16_t w) { return static_cast<std::uint8_t>(w >> 8); }
};

}  // namespace adapter

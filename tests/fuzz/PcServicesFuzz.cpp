// SPDX-License-Identifier: MIT
// The emulated PC's services with any registers, from every state the PC can
// be switched on in: whatever is asked, nothing outside the adapter's memory
// and the BIOS data area changes, and what the monitor shows stays
// consistent (the cells of the rows and columns it reports, a cursor inside
// its cell and on the screen).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "hosts/headless/HeadlessHost.h"
#include "pc/Machine.h"
#include "pc/PC.h"

namespace {

// Every machine Validate accepts: each adapter, each of its modes, each row count.
std::vector<pc::MachineConfig> StartStates() {
  std::vector<pc::MachineConfig> states;
  for (auto kind : {pc::AdapterKind::MDA, pc::AdapterKind::CGA, pc::AdapterKind::EGA, pc::AdapterKind::VGA}) {
    for (int mode = 0; mode <= 0x13; ++mode) {
      for (const int rows : {25, 43, 50}) {
        pc::MachineConfig c{
            .adapter = kind, .mode = static_cast<std::uint8_t>(mode), .rows = static_cast<std::uint8_t>(rows)};
        if (pc::Validate(c).empty()) states.push_back(c);
      }
    }
  }
  return states;
}

[[noreturn]] void Fail(const char* what, std::uint32_t where) {
  std::fprintf(stderr, "%s at %05X\n", what, where);
  std::abort();
}

// Whether the byte at `linear` may change: the BIOS data area and the
// adapter's window (A0000h-BFFFFh) are the services' to change.
bool VideoState(std::uint32_t linear) {
  return (linear >= 0x400 && linear < 0x500) || (linear >= 0xA0000 && linear < 0xC0000);
}

// The bytes a run compares: all of the first 66 KB (all that an offset into
// the BIOS data area can reach, 0400h + FFFFh) and the video ROM, and every
// 251st byte of the rest from `phase` on, so that runs between them cover it.
template <typename Visit>
void ForWatched(std::uint32_t phase, Visit visit) {
  for (std::uint32_t linear = 0; linear < (1u << 20);) {
    if (!VideoState(linear)) visit(linear);
    const bool whole = linear < 0x10600 || (linear >= 0xC0000 && linear < 0xC8000);
    if (whole) {
      ++linear;
    } else {
      linear += 251 - (linear + 251 - phase) % 251;  // the next byte of this phase
      if (linear >= 0xC0000 && linear < 0xC8000) linear = 0xC0000;
    }
  }
}

std::vector<std::uint8_t> Read(const pc::PC& pc, std::uint32_t phase) {
  std::vector<std::uint8_t> bytes;
  ForWatched(phase, [&](std::uint32_t linear) {
    bytes.push_back(pc.Read(static_cast<std::uint16_t>(linear >> 4), static_cast<std::uint16_t>(linear & 15)));
  });
  return bytes;
}

void CheckDisplay(const pc::PC& pc) {
  const pc::Display d = pc.Snapshot();
  if (!d.text) {
    if (!d.cells.empty()) Fail("a graphics mode shows cells", 0);
    return;
  }
  if (d.rows == 0 || d.cols == 0 || d.cells.size() != std::size_t{d.rows} * d.cols) Fail("cells and size disagree", 0);
  if (d.cellHeight == 0 || d.cellHeight > 32) Fail("impossible cell height", d.cellHeight);
  const auto& c = d.cursor;
  if (c.visible && (c.row >= d.rows || c.col >= d.cols || c.first >= d.cellHeight || c.last >= d.cellHeight)) {
    Fail("the cursor is shown outside the screen or its cell", std::uint32_t{c.row} << 8 | c.col);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<pc::MachineConfig> states = StartStates();
  FuzzedDataProvider in(data, size);
  pc::MachineConfig config = states[in.ConsumeIntegralInRange<std::size_t>(0, states.size() - 1)];
  if (in.ConsumeBool()) config.cursor = in.ConsumeIntegral<std::uint16_t>();

  hosts::HeadlessHost host;
  host.CatchExit(true);
  for (int i = 0; i < 4; ++i) host.Key(in.ConsumeIntegral<std::uint16_t>());
  pc::PC pc(config, host);
  const auto phase = static_cast<std::uint32_t>(size % 251);
  const std::vector<std::uint8_t> before = Read(pc, phase);

  static constexpr std::uint8_t kInterrupts[] = {0x10, 0x10, 0x10, 0x33, 0x33, 0x15, 0x16, 0x1A, 0x21, 0x10};
  for (int call = 0; call < 64 && in.remaining_bytes() > 0; ++call) {
    if (in.ConsumeBool()) {  // the mouse moves or a button changes, anywhere, before the call
      const auto x = in.ConsumeIntegral<std::uint16_t>(), y = in.ConsumeIntegral<std::uint16_t>();
      const auto button = static_cast<pc::MouseButton>(in.ConsumeIntegralInRange<int>(0, 2));
      switch (in.ConsumeIntegralInRange<int>(0, 4)) {
        case 0: host.Send({pc::InputEvent::PointerAt(x, y)}); break;
        case 1: host.Send({pc::InputEvent::PointerAtCell(x, y)}); break;
        case 2: host.Send({pc::InputEvent::ButtonDown(button)}); break;
        case 3: host.Send({pc::InputEvent::ButtonUp(button)}); break;
        default: host.Send({pc::InputEvent::KeyPress(x, y)}); break;
      }
    }
    adapter::Registers r;
    r.AX = in.ConsumeIntegral<std::uint16_t>();
    r.BX = in.ConsumeIntegral<std::uint16_t>();
    r.CX = in.ConsumeIntegral<std::uint16_t>();
    r.DX = in.ConsumeIntegral<std::uint16_t>();
    r.SI = in.ConsumeIntegral<std::uint16_t>();
    r.DI = in.ConsumeIntegral<std::uint16_t>();
    r.BP = in.ConsumeIntegral<std::uint16_t>();
    r.DS = in.ConsumeIntegral<std::uint16_t>();
    r.ES = in.ConsumeIntegral<std::uint16_t>();
    r.Flags = in.ConsumeIntegral<std::uint16_t>();
    const std::uint8_t interrupt =
        in.ConsumeBool() ? in.ConsumeIntegral<std::uint8_t>() : kInterrupts[static_cast<std::size_t>(call) % 10];
    if (interrupt == 0x15 && r.AH() == 0x86) r.CX &= 0x00FF;  // waits are virtual, but keep the clock sane
    try {
      pc.Interrupt(interrupt, r);
    } catch (const hosts::ScriptExhausted&) {
      // A key read past the script: the program would wait for ever.
    } catch (const hosts::ProgramExit&) {
      break;
    }
    CheckDisplay(pc);
  }

  const std::vector<std::uint8_t> after = Read(pc, phase);
  std::size_t i = 0;
  ForWatched(phase, [&](std::uint32_t linear) {
    if (after[i] != before[i]) Fail("a service changed memory outside the adapter and the BIOS data area", linear);
    ++i;
  });
  return 0;
}

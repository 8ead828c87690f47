// SPDX-License-Identifier: MIT
// The interrupt entry: INT 10h goes to the video BIOS under the PC's lock; the
// keyboard, wait, clock and DOS services ask the host, never holding the lock
// while the host blocks, so a host can keep presenting the screen meanwhile.
// The keyboard and mouse services first take what the host has seen of the
// keyboard and the mouse (Host::TakeInput): input reaches the PC as often as
// the program asks for it.
#include <cstdlib>
#include <optional>

#include "PCImpl.h"
#include "VideoModes.h"

namespace pc {

namespace {

constexpr std::uint64_t kMicrosPerDay = 86'400'000'000ull;

// A key in the form INT 16h AH=00h reports it, or nullopt for a key that only
// the enhanced read (AH=10h) reports and that AH=00h throws away.
std::optional<std::uint16_t> StandardKey(std::uint16_t key) {
  const auto scan = static_cast<std::uint8_t>(key >> 8);
  const auto ch = static_cast<std::uint8_t>(key);
  if (scan == 0xE0) {  // keypad Enter and keypad slash report their main-keyboard scan codes
    return static_cast<std::uint16_t>((ch == 0x2F ? 0x35 : 0x1C) << 8 | ch);
  }
  if (scan > 0x84) return std::nullopt;  // F11, F12, Alt+grey keys, Ctrl+Tab, ...
  if (ch == 0xF0 && scan != 0) return std::nullopt;
  if (ch == 0x00) {
    switch (scan) {  // Alt+Esc, Alt+Backspace, Alt+Enter, Alt+punctuation, keypad 5 and Alt+keypad keys
      case 0x01:
      case 0x0E:
      case 0x1A:
      case 0x1B:
      case 0x1C:
      case 0x27:
      case 0x28:
      case 0x29:
      case 0x2B:
      case 0x33:
      case 0x34:
      case 0x35:
      case 0x37:
      case 0x4A:
      case 0x4C:
      case 0x4E: return std::nullopt;
      default: break;
    }
  }
  if (ch == 0xE0 && scan != 0) return static_cast<std::uint16_t>(key & 0xFF00);  // grey keys
  return key;
}

std::uint8_t Bcd(unsigned v) { return static_cast<std::uint8_t>((v / 10) << 4 | (v % 10)); }

struct Clock {
  unsigned hours, minutes, seconds, hundredths;
};

Clock ClockAt(std::uint64_t micros) {
  micros %= kMicrosPerDay;
  const auto hundredths = micros / 10'000;
  return {static_cast<unsigned>(hundredths / 360'000), static_cast<unsigned>(hundredths / 6'000 % 60),
          static_cast<unsigned>(hundredths / 100 % 60), static_cast<unsigned>(hundredths % 100)};
}

void SetZero(adapter::Registers& r, bool on) {
  r.Flags =
      static_cast<std::uint16_t>(on ? (r.Flags | adapter::Registers::kZero) : (r.Flags & ~adapter::Registers::kZero));
}

}  // namespace

void PC::TakeInput() {
  bool changed = false;
  while (const auto e = host_.TakeInput()) {
    switch (e->kind) {
      case InputEvent::Kind::Key:
        impl_->SetHeld(e->held, e->locks);
        impl_->KeyTyped(e->key);
        break;
      case InputEvent::Kind::Modifiers: impl_->SetHeld(e->held, e->locks); break;
      case InputEvent::Kind::Break:
        impl_->SetBda(bda::kBreakFlag, static_cast<std::uint8_t>(impl_->Bda(bda::kBreakFlag) | 0x80));
        (void)impl_->BufferKey(0x0000);
        break;
      default: changed = impl_->MouseInput(*e) || changed; break;
    }
  }
  if (changed) Changed();
}

void PC::NoteMouseShown() {
  const MouseState& d = impl_->mouse;
  mouseShown_.store(d.present && d.hideCounter == 0 && IsTextMode(impl_->mode), std::memory_order_relaxed);
}

void PC::KeyboardInterrupt(adapter::Registers& r) {
  Impl& m = *impl_;
  TakeInput();
  switch (r.AH()) {
    case 0x00:
    case 0x10:
      for (;;) {
        if (const auto key = m.BufferedKey(true)) {
          if (r.AH() == 0x10) {
            r.AX = *key;
            return;
          }
          if (const auto standard = StandardKey(*key)) {
            r.AX = *standard;
            return;
          }
          continue;  // an enhanced-only key: AH=00h drops it
        }
        if (const auto key = host_.AwaitInput()) m.KeyTyped(*key);
        TakeInput();
      }
    case 0x01:
    case 0x11:
      for (;;) {
        if (!m.BufferedKey(false)) {
          // The host's next key is typed now, into the buffer, where a program
          // that looks at the BIOS data area sees it too. No key: what else
          // happened meanwhile comes in.
          if (host_.PeekKey()) m.KeyTyped(host_.ReadKey());
          else TakeInput();
        }
        const auto key = m.BufferedKey(false);
        if (!key) return SetZero(r, true);
        if (r.AH() == 0x11) {
          r.AX = *key;
          return SetZero(r, false);
        }
        if (const auto standard = StandardKey(*key)) {
          r.AX = *standard;
          return SetZero(r, false);
        }
        (void)m.BufferedKey(true);  // drop the enhanced-only key, as AH=00h would
      }
    case 0x02: r.AL() = m.Bda(bda::kShiftFlags); return;
    case 0x12: {
      const std::uint8_t flags2 = m.Bda(bda::kShiftFlags2), right = m.Bda(bda::kKeyboardFlags);
      r.AL() = m.Bda(bda::kShiftFlags);
      r.AH() = static_cast<std::uint8_t>((flags2 & 0x73) | (right & 0x0C) | (flags2 & 0x04 ? 0x80 : 0));
      return;
    }
    case 0x05: r.AL() = m.BufferKey(r.CX) ? 0x00 : 0x01; return;  // a key stuffed in: 1 when full
    default: return;
  }
}

void PC::Interrupt(std::uint8_t interrupt, adapter::Registers& r) {
  switch (interrupt) {
    case 0x10: {
      // The mouse cursor's cell is put back before the mode or the font
      // changes, and the cursor drawn again on the new screen.
      const bool geometry = r.AH() == 0x00 || r.AH() == 0x11;
      bool changed = geometry && impl_->ConcealMouse();
      {
        std::lock_guard lock(impl_->mutex);
        changed = impl_->VideoInterrupt(r) || changed;
      }
      if (geometry) {
        changed = impl_->RevealMouse() || changed;
        NoteMouseShown();
      }
      if (changed) Changed();
      return;
    }
    case 0x15:
      if (r.AH() == 0x86) {
        host_.Wait(static_cast<std::uint32_t>(r.CX) << 16 | r.DX);
        r.SetCarry(false);
      } else {
        r.AH() = 0x86;  // function not supported
        r.SetCarry(true);
      }
      return;
    case 0x16: return KeyboardInterrupt(r);
    case 0x33: {
      TakeInput();
      const MouseState& mouse = impl_->mouse;
      const bool wasShown = mouse.hideCounter == 0;
      const bool reset = r.AX == 0x0000 || r.AX == 0x0021;
      if (impl_->MouseInterrupt(r)) Changed();
      NoteMouseShown();
      // The host learns that the program uses the mouse, and how.
      const bool shown = mouse.hideCounter == 0;
      if (mouse.present && mouse.reset && (reset || shown != wasShown)) host_.MouseInUse(shown);
      return;
    }
    case 0x1A: {
      const auto now = host_.Now() % kMicrosPerDay;
      if (r.AH() == 0x00) {  // timer ticks since midnight, 1193180 / 65536 per second
        const auto ticks = static_cast<std::uint32_t>(now * 1'193'180ull / 65'536ull / 1'000'000ull);
        r.CX = static_cast<std::uint16_t>(ticks >> 16);
        r.DX = static_cast<std::uint16_t>(ticks);
        r.AL() = 0;
      } else if (r.AH() == 0x02) {  // real-time clock, BCD
        const auto c = ClockAt(now);
        r.CH() = Bcd(c.hours);
        r.CL() = Bcd(c.minutes);
        r.DH() = Bcd(c.seconds);
        r.DL() = 0;
        r.SetCarry(false);
      }
      return;
    }
    case 0x21:
      if (r.AH() == 0x2C) {
        const auto c = ClockAt(host_.Now());
        r.CH() = static_cast<std::uint8_t>(c.hours);
        r.CL() = static_cast<std::uint8_t>(c.minutes);
        r.DH() = static_cast<std::uint8_t>(c.seconds);
        r.DL() = static_cast<std::uint8_t>(c.hundredths);
      } else if (r.AH() == 0x4C) {
        host_.Exit(r.AL());
      }
      return;
    default: return;
  }
}

}  // namespace pc

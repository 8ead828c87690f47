// SPDX-License-Identifier: MIT
#include "hosts/web/WebHost.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "adapter/ExitStatus.h"
#include "hosts/web/KeyMap.h"
#include "pc/PC.h"
#include "pc/SettingValue.h"

// The page's side of the host is the object `Module.vuPage` (page/vuscreen.js).
// clang-format off
EM_JS(void, vu_show, (const std::uint8_t* pixels, int width, int height, int charOn, int cursorOn), {
  Module.vuPage.show(HEAPU8.subarray(pixels, pixels + width * height * 4), width, height, !!charOn, !!cursorOn);
});
EM_JS(void, vu_state, (int waiting, double keyReads, const char* text, int textLength), {
  Module.vuPage.state(!!waiting, keyReads, textLength < 0 ? null : UTF8ToString(text, textLength));
});
EM_JS(void, vu_exit, (int status), { Module.vuPage.exited(status); });
EM_JS(void, vu_key_read, (int key), { Module.vuPage.keyRead(key); });
EM_JS(double, vu_local_ms, (), {
  const d = new Date();
  return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1000 + d.getMilliseconds();
});
// The next event waiting: its flags, or -1 when none waits. A key: 1 Shift,
// 2 Ctrl, 4 Alt, 8 text, 16 a key let go; its code and name go to the
// buffers, its character to values[0], the locks on (0040:0017's bits) to
// values[3]. 32: the pointer at the picture's dot (values[1], values[2]);
// 64 and 128: button values[1] (0 left, 1 right, 2 middle) down and up; 256:
// the page lost the focus (the locks in values[3]).
EM_JS(int, vu_next_event, (char* code, int codeSize, char* name, int nameSize, int* values), {
  const e = Module.vuPage.nextEvent();
  if (!e) return -1;
  stringToUTF8(e.code || "", code, codeSize);
  stringToUTF8(e.name || "", name, nameSize);
  HEAP32[values >> 2] = e.ch || 0;
  HEAP32[(values >> 2) + 1] = e.button !== undefined ? e.button : (e.x || 0);
  HEAP32[(values >> 2) + 2] = e.y || 0;
  HEAP32[(values >> 2) + 3] = e.locks || 0;
  return (e.shift ? 1 : 0) | (e.ctrl ? 2 : 0) | (e.alt ? 4 : 0) | (e.text ? 8 : 0) | (e.up ? 16 : 0) |
         (e.pointer ? 32 : 0) | (e.down === true ? 64 : 0) | (e.down === false ? 128 : 0) | (e.letGo ? 256 : 0);
});
EM_JS(void, vu_pointer, (int hidden), { Module.vuPage.pointer(!!hidden); });
EM_JS(int, vu_has_event, (), { return Module.vuPage.hasEvent() ? 1 : 0; });
EM_ASYNC_JS(void, vu_sleep, (double ms, int wakeOnKey), { await Module.vuPage.sleep(ms, !!wakeOnKey); });
// clang-format on

namespace hosts {

namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();
// A program that computes or polls gives the page a moment this often.
constexpr double kYieldIntervalMs = 16;
// Waits make up for sleeps that overran (the browser's timers are coarse),
// but not for more than this: a program that computed for long starts afresh.
constexpr double kCatchUpMs = 50;

std::uint64_t Micros(double ms) { return static_cast<std::uint64_t>(ms * 1000.0); }

}  // namespace

WebHost::WebHost() : lastYield_(Clock()), clockOrigin_(vu_local_ms() - Clock()) {
  // The page's ?speed=, as the native hosts take VUPC_SPEED.
  if (const char* setting = std::getenv("VUPC_SPEED"); setting && *setting) {
    std::string error;
    const auto speed = pc::SpeedSetting(setting, &error);
    if (!speed) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(adapter::kExitBadSetting);
    }
    speed_ = *speed;
  }
}

double WebHost::Clock() { return emscripten_get_now(); }

void WebHost::Attach(pc::PC* pc) {
  if (pc == nullptr && pc_ != nullptr) Present();  // the PC's last picture, as it goes
  pc_ = pc;
}

void WebHost::TakeEvents() {
  char code[32];
  char name[32];
  int values[4] = {};
  for (;;) {
    const int flags = vu_next_event(code, sizeof code, name, sizeof name, values);
    if (flags < 0) return;
    const auto locks = static_cast<std::uint8_t>(values[3] & 0x70);
    if (flags & 256) {
      LetGo(locks);
      continue;
    }
    if (flags & 32) {
      const raster::DriverPoint at = presenter_.PointerAt(values[1], values[2]);
      if (pointer_ != at) input_.Input(pc::InputEvent::PointerAt(at.x, at.y));
      pointer_ = at;
      continue;
    }
    if (flags & (64 | 128)) {
      if (values[1] < 0 || values[1] > 2) continue;
      const auto button = static_cast<pc::MouseButton>(values[1]);
      const auto bit = static_cast<std::uint8_t>(1u << values[1]);
      const bool down = (flags & 64) != 0;
      buttons_ = static_cast<std::uint8_t>(down ? buttons_ | bit : buttons_ & ~bit);
      input_.Input(down ? pc::InputEvent::ButtonDown(button) : pc::InputEvent::ButtonUp(button));
      continue;
    }
    if (flags & 8) {
      const auto cp = static_cast<char32_t>(values[0]);
      decoded_.clear();
      web::KeysForText(std::u32string_view(&cp, 1), decoded_);
      for (const std::uint16_t key : decoded_) input_.Key(key);
      continue;
    }
    const bool ctrl = (flags & 2) != 0;
    if (const std::uint16_t bit = web::HeldKeyOf(code)) HeldKey(bit, (flags & 16) == 0, locks);
    if (flags & 16) continue;
    if (ctrl && std::string_view(code) == "Pause") {  // the PC's Ctrl+Break is Ctrl with the Pause key
      input_.Input(pc::InputEvent::CtrlBreak());
      continue;
    }
    if (auto key = web::KeyForPress({.code = code,
                                     .name = name,
                                     .ch = static_cast<char32_t>(values[0]),
                                     .shift = (flags & 1) != 0,
                                     .ctrl = ctrl,
                                     .alt = (flags & 4) != 0})) {
      input_.Key(*key);
    }
  }
}

void WebHost::HeldKey(std::uint16_t bit, bool down, std::uint8_t locks) {
  const auto held = static_cast<std::uint16_t>(down ? held_ | bit : held_ & ~bit);
  if (held == held_ && locks_ == locks) return;  // a key's repeat
  held_ = held;
  locks_ = locks;
  input_.Input(pc::InputEvent::ModifierKeys(held_, locks));
}

void WebHost::LetGo(std::uint8_t locks) {
  held_ = 0;
  locks_ = locks;
  input_.Input(pc::InputEvent::ModifierKeys(0, locks));
  for (const auto b : {pc::MouseButton::Left, pc::MouseButton::Right, pc::MouseButton::Middle}) {
    if (buttons_ & (1u << static_cast<unsigned>(b))) input_.Input(pc::InputEvent::ButtonUp(b));
  }
  buttons_ = 0;
}

void WebHost::Present() {
  if (pc_ == nullptr) return;
  const bool fresh = presenter_.Update(*pc_, Micros(Clock()));
  if (fresh) {
    vu_show(presenter_.Pixels().data(), presenter_.Width(), presenter_.Height(), presenter_.Phase().charsOn,
            presenter_.Phase().cursorOn);
  }
  if (const bool hide = pc_->MouseCursorShown(); hide != pointerHidden_) {
    pointerHidden_ = hide;
    vu_pointer(hide);  // the driver's cursor is the pointer over the canvas
  }
  const std::string& text = presenter_.Text();
  vu_state(waitingForKey_, static_cast<double>(keyReads_), text.data(), fresh ? static_cast<int>(text.size()) : -1);
}

void WebHost::Suspend(double until, bool wakeOnKey) {
  for (;;) {
    const double now = Clock();
    if (now >= until) return;
    Present();
    double next = until;
    if (auto change = presenter_.NextChange(Micros(now))) next = std::min(next, static_cast<double>(*change) / 1000.0);
    vu_sleep(next == kForever ? -1.0 : std::max(0.0, next - now), wakeOnKey);
    lastYield_ = Clock();
    if (wakeOnKey && vu_has_event()) return;
  }
}

void WebHost::YieldIfDue() {
  if (Clock() - lastYield_ < kYieldIntervalMs) return;
  Present();
  vu_sleep(0, false);
  lastYield_ = Clock();
}

void WebHost::BeginRead() {
  if (!reading_) ++keyReads_;
  reading_ = true;
}

std::uint16_t WebHost::EndRead(std::uint16_t key) {
  reading_ = false;
  vu_key_read(key);
  return key;
}

std::uint16_t WebHost::ReadKey() {
  BeginRead();
  for (;;) {
    TakeEvents();
    if (input_.HasKey()) break;
    waitingForKey_ = true;
    Suspend(kForever, true);
  }
  waitingForKey_ = false;
  return EndRead(input_.TakeKey());
}

// A program that looks for a key and finds none is at a prompt as much as one
// that waits for a key: one that polls for a key or a click.
std::optional<std::uint16_t> WebHost::PeekKey() {
  TakeEvents();
  if (input_.Empty()) {
    YieldIfDue();
    TakeEvents();
  }
  const auto key = input_.FrontKey();
  if (!key) BeginRead();
  return key;
}

std::optional<pc::InputEvent> WebHost::TakeInput() {
  TakeEvents();
  auto e = input_.TakeInput();
  // Ctrl+Break puts a key of its own into the BIOS's buffer: that ends a read.
  if (e && e->kind == pc::InputEvent::Kind::Break) reading_ = false;
  return e;
}

// The PC asks again after each time it takes what else came: one read of a
// key is one read however often the mouse moves meanwhile.
std::optional<std::uint16_t> WebHost::AwaitInput() {
  BeginRead();
  for (;;) {
    TakeEvents();
    if (!input_.Empty()) break;
    waitingForKey_ = true;
    Suspend(kForever, true);
  }
  waitingForKey_ = false;
  if (!input_.FrontKey()) return std::nullopt;
  return EndRead(input_.TakeKey());
}

void WebHost::Wait(std::uint32_t microseconds) {
  // A program that looked for a key and found none waits for one meanwhile.
  waitingForKey_ = reading_;
  WaitFor(microseconds);
  waitingForKey_ = false;
}

void WebHost::WaitFor(std::uint32_t microseconds) {
  if (!(speed_ > 0)) {  // the time passes at once, on the program's clock
    skippedMs_ += microseconds / 1000.0;
    YieldIfDue();
    return;
  }
  const double now = Clock();
  if (due_ < now - kCatchUpMs) due_ = now;
  due_ += microseconds / 1000.0 / speed_;
  if (due_ > now) {
    Suspend(due_, false);
  } else {
    YieldIfDue();
  }
}

std::uint64_t WebHost::Now() {
  YieldIfDue();
  return Micros(Clock() + skippedMs_ + clockOrigin_);
}

void WebHost::Exit(int status) {
  waitingForKey_ = false;
  Present();
  vu_exit(status);
  std::exit(status);
}

}  // namespace hosts

#include "hosts/web/WebHost.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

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
// The next key event waiting: its flags (1 Shift, 2 Ctrl, 4 Alt, 8 text), or
// -1 when none waits. Its code and name go to the buffers, its character to *ch.
EM_JS(int, vu_next_event, (char* code, int codeSize, char* name, int nameSize, int* ch), {
  const e = Module.vuPage.nextEvent();
  if (!e) return -1;
  stringToUTF8(e.code || "", code, codeSize);
  stringToUTF8(e.name || "", name, nameSize);
  HEAP32[ch >> 2] = e.ch || 0;
  return (e.shift ? 1 : 0) | (e.ctrl ? 2 : 0) | (e.alt ? 4 : 0) | (e.text ? 8 : 0);
});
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
  int ch = 0;
  for (;;) {
    const int flags = vu_next_event(code, sizeof code, name, sizeof name, &ch);
    if (flags < 0) return;
    const auto cp = static_cast<char32_t>(ch);
    decoded_.clear();
    if (flags & 8) {
      web::KeysForText(std::u32string_view(&cp, 1), decoded_);
    } else if (auto key = web::KeyForPress({.code = code,
                                            .name = name,
                                            .ch = cp,
                                            .shift = (flags & 1) != 0,
                                            .ctrl = (flags & 2) != 0,
                                            .alt = (flags & 4) != 0})) {
      decoded_.push_back(*key);
    }
    keys_.insert(keys_.end(), decoded_.begin(), decoded_.end());
  }
}

void WebHost::Present() {
  if (pc_ == nullptr) return;
  const bool fresh = presenter_.Update(*pc_, Micros(Clock()));
  if (fresh) {
    vu_show(presenter_.Pixels().data(), presenter_.Width(), presenter_.Height(), presenter_.Phase().charsOn,
            presenter_.Phase().cursorOn);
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

std::uint16_t WebHost::ReadKey() {
  ++keyReads_;
  for (;;) {
    TakeEvents();
    if (!keys_.empty()) break;
    waitingForKey_ = true;
    Suspend(kForever, true);
  }
  waitingForKey_ = false;
  const std::uint16_t key = keys_.front();
  keys_.pop_front();
  vu_key_read(key);
  return key;
}

std::optional<std::uint16_t> WebHost::PeekKey() {
  TakeEvents();
  if (keys_.empty()) {
    YieldIfDue();
    TakeEvents();
  }
  if (keys_.empty()) return std::nullopt;
  return keys_.front();
}

void WebHost::Wait(std::uint32_t microseconds) {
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

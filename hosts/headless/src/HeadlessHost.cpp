// SPDX-License-Identifier: MIT
#include "hosts/headless/HeadlessHost.h"

#include <string>

#include "hosts/headless/KeyScript.h"
#include "pc/Keys.h"

namespace hosts {

namespace {

std::uint64_t MicrosSinceMidnight(pc::TimeOfDay t) {
  return ((t.hours * 60ull + t.minutes) * 60ull + t.seconds) * 1'000'000ull + t.hundredths * 10'000ull;
}

}  // namespace

HeadlessHost::HeadlessHost(pc::TimeOfDay start) : start_(MicrosSinceMidnight(start)) {}

void HeadlessHost::Keys(std::initializer_list<std::uint16_t> keys) {
  for (auto k : keys) Key(k);
}

void HeadlessHost::Key(std::uint16_t key) { script_.push_back({key, {}}); }

void HeadlessHost::Input(std::vector<pc::InputEvent> events) {
  if (!events.empty()) script_.push_back({0, std::move(events)});
}

void HeadlessHost::Type(std::string_view text) {
  for (char c : text) {
    const auto key = pc::keys::ForAscii(c);
    if (!key) {
      throw std::invalid_argument("no key types character code " + std::to_string(static_cast<unsigned char>(c)));
    }
    Key(*key);
  }
}

void HeadlessHost::Script(std::string_view words) {
  const KeyScript script = ParseKeyScript(words);
  if (!script.error.empty()) throw std::invalid_argument(script.error);
  Script(script);
}

void HeadlessHost::Script(const KeyScript& script) {
  auto input = script.input.begin();
  for (std::size_t k = 0; k <= script.keys.size(); ++k) {
    for (; input != script.input.end() && input->beforeKey == k; ++input) Input(input->events);
    if (k < script.keys.size()) Key(script.keys[k]);
  }
}

void HeadlessHost::HappenNext() {
  pending_.insert(pending_.end(), script_.front().events.begin(), script_.front().events.end());
  script_.pop_front();
  ++inputTaken_;
}

void HeadlessHost::SkipInput() {
  while (!script_.empty() && !script_.front().events.empty()) HappenNext();
}

std::optional<pc::InputEvent> HeadlessHost::TakeInput() {
  if (pending_.empty()) return std::nullopt;
  const pc::InputEvent e = pending_.front();
  pending_.pop_front();
  return e;
}

std::uint16_t HeadlessHost::ReadKey() {
  SkipInput();  // read straight from the host: the input before the key comes after it
  if (onKeyRead_) onKeyRead_(keysRead_);
  readsInARow_ = 0;
  if (script_.empty()) {
    throw ScriptExhausted("the program reads key " + std::to_string(keysRead_ + 1) + " but the key script has only " +
                          std::to_string(keysRead_));
  }
  const auto key = script_.front().key;
  script_.pop_front();
  ++keysRead_;
  return key;
}

std::optional<std::uint16_t> HeadlessHost::PeekKey() {
  if (InputIsNext()) {  // the program looks and finds no key: the mouse's turn
    HappenNext();
    return std::nullopt;
  }
  if (script_.empty() || !script_.front().events.empty()) return std::nullopt;
  return script_.front().key;
}

std::optional<std::uint16_t> HeadlessHost::AwaitInput() {
  if (!InputIsNext()) return ReadKey();
  HappenNext();
  return std::nullopt;
}

void HeadlessHost::Wait(std::uint32_t microseconds) {
  if (onWait_) onWait_(microseconds);
  waits_.push_back(microseconds);
  elapsed_ += microseconds;
  readsInARow_ = 0;
}

std::uint64_t HeadlessHost::Now() {
  if (readsInARow_++ > 0) elapsed_ += kClockReadMicros;
  return start_ + elapsed_;
}

void HeadlessHost::Exit(int status) {
  if (catchExit_) throw ProgramExit(status);
  pc::Host::Exit(status);
}

}  // namespace hosts

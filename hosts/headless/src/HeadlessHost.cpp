#include "hosts/HeadlessHost.h"

#include <string>

#include "hosts/KeyScript.h"
#include "pc/Keys.h"

namespace hosts {

namespace {

std::uint64_t MicrosSinceMidnight(pc::TimeOfDay t) {
  return ((t.hours * 60ull + t.minutes) * 60ull + t.seconds) * 1'000'000ull + t.hundredths * 10'000ull;
}

}  // namespace

HeadlessHost::HeadlessHost(pc::TimeOfDay start) : start_(MicrosSinceMidnight(start)) {}

void HeadlessHost::Keys(std::initializer_list<std::uint16_t> keys) {
  for (auto k : keys) script_.push_back(k);
}

void HeadlessHost::Key(std::uint16_t key) { script_.push_back(key); }

void HeadlessHost::Type(std::string_view text) {
  for (char c : text) {
    const auto key = pc::keys::ForAscii(c);
    if (!key) {
      throw std::invalid_argument("no key types character code " + std::to_string(static_cast<unsigned char>(c)));
    }
    script_.push_back(*key);
  }
}

void HeadlessHost::Script(std::string_view words) {
  const KeyScript script = ParseKeyScript(words);
  if (!script.error.empty()) throw std::invalid_argument(script.error);
  for (const std::uint16_t key : script.keys) script_.push_back(key);
}

std::uint16_t HeadlessHost::ReadKey() {
  if (onKeyRead_) onKeyRead_(keysRead_);
  readsInARow_ = 0;
  if (script_.empty()) {
    throw ScriptExhausted("the program reads key " + std::to_string(keysRead_ + 1) + " but the key script has only " +
                          std::to_string(keysRead_));
  }
  const auto key = script_.front();
  script_.pop_front();
  ++keysRead_;
  return key;
}

std::optional<std::uint16_t> HeadlessHost::PeekKey() {
  if (script_.empty()) return std::nullopt;
  return script_.front();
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

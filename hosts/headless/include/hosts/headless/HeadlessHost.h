// SPDX-License-Identifier: MIT
// A host with no screen and no person: keys come from a script, time from a
// virtual clock that a wait advances at once. For tests of programs and of
// their screens.
//
// A program may wait without the BIOS's wait, reading the clock until it has
// moved on (INT 1Ah AH=00h, INT 21h AH=2Ch); on a clock that only waits
// advance it would wait for ever. As time passes on a PC while a program
// polls, a clock read right after another, with no wait or key read between,
// finds the clock kClockReadMicros later: a little more than one tick of the
// BIOS timer, so the tick count moves at every such read.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "hosts/headless/KeyScript.h"
#include "pc/Host.h"

namespace hosts {

// Thrown by ReadKey when the program asks for a key the script does not have.
class ScriptExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown by Exit when exits are caught (CatchExit), so a test can run a whole
// program in its own process and look at the status.
class ProgramExit : public std::exception {
 public:
  explicit ProgramExit(int status) : status_(status) {}
  int status() const { return status_; }
  const char* what() const noexcept override { return "program exit"; }

 private:
  int status_;
};

class HeadlessHost : public pc::Host {
 public:
  static constexpr std::uint64_t kClockReadMicros = 54'926;  // 65536 / 1193180 s, rounded up

  explicit HeadlessHost(pc::TimeOfDay start = {});

  // --- the script -----------------------------------------------------------
  void Keys(std::initializer_list<std::uint16_t> keys);
  void Key(std::uint16_t key);
  // One key per character (see pc::keys::ForAscii); throws
  // std::invalid_argument for a character no key types.
  void Type(std::string_view text);
  // Keys in the words of VUPC_KEYS (hosts/headless/KeyScript.h): "down down enter
  // \"Bob\" f1 esc click@10,35". Throws std::invalid_argument for a bad word.
  void Script(std::string_view words);
  void Script(const KeyScript& script);  // one that parsed without an error
  // A step of mouse (or other) input after the keys so far. It happens when
  // the program, at that step of the script, looks for a key and finds none
  // (INT 16h AH=01h/11h) or waits for one: the PC takes its events then.
  void Input(std::vector<pc::InputEvent> events);
  // Events that have happened now: the PC takes them at the program's next
  // call of the keyboard or mouse services, wherever the script is.
  void Send(const std::vector<pc::InputEvent>& events) {
    pending_.insert(pending_.end(), events.begin(), events.end());
  }
  // Steps left: keys and input.
  std::size_t KeysLeft() const { return script_.size(); }
  std::size_t KeysRead() const { return keysRead_; }
  // Keys read and input steps taken: the prompts the program has shown.
  std::size_t StepsTaken() const { return keysRead_ + inputTaken_; }
  // Whether the next step is input that has not happened yet.
  bool InputIsNext() const { return pending_.empty() && !script_.empty() && !script_.front().events.empty(); }

  // Runs just before each key is handed to the program, with the number of
  // keys handed out before it: the place to look at a screen the program is
  // waiting on.
  void OnKeyRead(std::function<void(std::size_t index)> hook) { onKeyRead_ = std::move(hook); }
  // Runs at the start of each wait, before the clock advances: the screen
  // stands still for `microseconds` from Elapsed() on (recordings).
  void OnWait(std::function<void(std::uint32_t microseconds)> hook) { onWait_ = std::move(hook); }

  // --- the clock --------------------------------------------------------------
  // Every wait asked for, in microseconds, in order (zero waits included).
  const std::vector<std::uint32_t>& Waits() const { return waits_; }
  void ClearWaits() { waits_.clear(); }
  // Microseconds the clock has advanced since the host was made (by waits,
  // clock reads in a row and Advance).
  std::uint64_t Elapsed() const { return elapsed_; }
  void Advance(std::uint64_t microseconds) {
    elapsed_ += microseconds;
    readsInARow_ = 0;
  }

  // --- the end ----------------------------------------------------------------
  // When on, Exit throws ProgramExit instead of ending the process.
  void CatchExit(bool on) { catchExit_ = on; }

  // pc::Host
  std::uint16_t ReadKey() override;
  std::optional<std::uint16_t> PeekKey() override;
  std::optional<pc::InputEvent> TakeInput() override;
  std::optional<std::uint16_t> AwaitInput() override;
  void Wait(std::uint32_t microseconds) override;
  std::uint64_t Now() override;
  [[noreturn]] void Exit(int status) override;

 private:
  struct Step {
    std::uint16_t key = 0;
    std::vector<pc::InputEvent> events;  // an input step when not empty
  };
  // The input step at the front happens: its events go to pending_, where
  // TakeInput finds them. SkipInput: every one up to the next key.
  void HappenNext();
  void SkipInput();

  std::deque<Step> script_;
  std::deque<pc::InputEvent> pending_;
  std::size_t keysRead_ = 0;
  std::size_t inputTaken_ = 0;
  std::function<void(std::size_t)> onKeyRead_;
  std::function<void(std::uint32_t)> onWait_;
  std::vector<std::uint32_t> waits_;
  std::uint64_t start_;
  std::uint64_t elapsed_ = 0;
  std::uint64_t readsInARow_ = 0;  // clock reads since the last wait, key read or Advance
  bool catchExit_ = false;
};

}  // namespace hosts

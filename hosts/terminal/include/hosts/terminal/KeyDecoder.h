// SPDX-License-Identifier: MIT
// Turns the bytes a terminal sends into what the PC is to see: the BIOS
// keyboard's key words (pc/UsKeyboard.h: INT 16h AH=10h, US layout) with
// the modifier keys each one came with, the presses and releases of the
// modifier keys themselves (the kitty keyboard protocol's reports) and mouse
// reports (SGR, and the older three-byte form). Pure: time comes in with the
// bytes, so the Esc timeout can be tested at its edge. However the bytes are
// cut into reads, the same bytes give the same input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/UsKeyboard.h"

namespace hosts::term {

// A mouse report, in the terminal's cells (0-based).
struct MouseReport {
  // The wheel's notches come as their own actions: the PC's mouse has no wheel.
  enum class Action : std::uint8_t { Press, Release, Motion, WheelUp, WheelDown, WheelLeft, WheelRight };
  Action action = Action::Motion;
  std::uint8_t button = 0;  // 0 left, 1 middle, 2 right; 3: none (motion with no button down)
  int row = 0, col = 0;
  friend bool operator==(const MouseReport&, const MouseReport&) = default;
};

struct TermInput {
  enum class Kind : std::uint8_t {
    Key,        // `key` pressed
    Modifiers,  // a modifier or lock key went down or up (only with the kitty protocol)
    Mouse,      // `mouse`
  };
  Kind kind = Kind::Key;
  std::uint16_t key = 0;
  // The modifier keys held (pc::held bits), as far as the terminal tells:
  // with each key or report its modifiers (left ones where it does not say
  // which), with the kitty protocol every press and release.
  std::uint16_t held = 0;
  std::optional<std::uint8_t> locks;  // pc::locks bits, when the terminal tells them
  MouseReport mouse{};
  friend bool operator==(const TermInput&, const TermInput&) = default;
};

class KeyDecoder {
 public:
  // A lone Esc is told from the start of a sequence by this much silence
  // after it (microseconds). Terminals send a sequence in one write, so the
  // rest of it follows within far less, even over a network.
  static constexpr std::uint64_t kEscTimeout = 50'000;
  // A bracketed paste with no byte for this long has lost its end: it ends,
  // and what follows is keys again.
  static constexpr std::uint64_t kPasteStall = 1'000'000;
  // A control sequence longer than this is no key's: it is dropped up to its
  // final byte.
  static constexpr std::size_t kLongest = 32;

  // Decodes `bytes` read at time `now` (microseconds, any monotonic origin)
  // and appends what they completed to `out`. An incomplete sequence at the
  // end waits for the next bytes.
  void Feed(std::string_view bytes, std::uint64_t now, std::vector<TermInput>& out);
  // The same, keeping only the keys.
  void Feed(std::string_view bytes, std::uint64_t now, std::vector<std::uint16_t>& keys);

  // Completes what is waiting once the timeout has passed: a lone Esc becomes
  // the Esc key, ESC [ and ESC O become Alt+[ and Alt+O, a cut-off sequence is
  // dropped; a paste stalled for kPasteStall ends.
  void Expire(std::uint64_t now, std::vector<TermInput>& out);
  void Expire(std::uint64_t now, std::vector<std::uint16_t>& keys);

  // When Expire will have something to do; nullopt when nothing waits.
  std::optional<std::uint64_t> Deadline() const;

  // The terminal reports every key's press and release and the modifier
  // keys' own (the kitty keyboard protocol is on): the modifiers are kept
  // from those reports, and the locks from the state each report carries.
  void SetKeyboardProtocol(bool on);

 private:
  using Out = std::vector<TermInput>;
  enum class Step { Done, NeedMore };
  // Where a control sequence too long to keep is while its rest is dropped.
  enum class Skip : std::uint8_t { None, CsiParameters, Parameters, Intermediates };
  Step Decode(std::string_view in, std::size_t& used, Out& out, bool final);
  // `alt`: the sequence (a CSI or SS3 one) followed an ESC of its own, so its
  // key comes with Alt.
  Step DecodeEscape(std::string_view in, std::size_t& used, Out& out, bool final, bool alt = false);
  Step DecodePaste(std::string_view in, std::size_t& used, Out& out, bool final);
  // A CSI ... u key (the kitty protocol, xterm's other keys), or a
  // modifier key's press or release.
  void DecodeCsiU(const int (&p)[4][3], const int (&n)[4], Out& out, bool alt);
  void Run(Out& out, bool final);
  // A key with the modifiers it came with (`modsParam`: the protocol's
  // parameter, for the locks).
  void Emit(Out& out, std::optional<std::uint16_t> key, pc::keyboard::Modifiers m, int modsParam = 1);
  // A key released: with the kitty protocol, what it says of the modifiers.
  void Released(Out& out, pc::keyboard::Modifiers m, int modsParam);
  void Reconcile(pc::keyboard::Modifiers m);
  std::optional<std::uint8_t> Locks(int modsParam) const;
  static void KeysOnly(const Out& in, std::vector<std::uint16_t>& keys);

  std::string pending_;
  std::uint64_t last_ = 0;  // when the pending bytes arrived
  bool paste_ = false;      // inside a bracketed paste
  bool pasteCr_ = false;    // the last pasted character was CR (a CR LF is one Enter)
  Skip skipping_ = Skip::None;
  bool kitty_ = false;
  std::uint16_t held_ = 0;       // the modifier keys the kitty protocol said are down
  std::uint8_t scrollLock_ = 0;  // Scroll Lock as its key toggled it (the protocol tells only Caps and Num)
  Out scratch_;
};

}  // namespace hosts::term

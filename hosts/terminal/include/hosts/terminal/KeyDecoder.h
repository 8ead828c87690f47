// Turns the bytes a terminal sends for key presses into the BIOS keyboard's
// key words (pc/UsKeyboard.h: INT 16h AH=10h, US layout). Pure:
// time comes in with the bytes, so the Esc timeout can be tested at its edge.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hosts::term {

class KeyDecoder {
 public:
  // A lone Esc is told from the start of a sequence by this much silence
  // after it (microseconds). Terminals send a sequence in one write, so the
  // rest of it follows within far less, even over a network.
  static constexpr std::uint64_t kEscTimeout = 50'000;
  // A bracketed paste with no byte for this long has lost its end: it ends,
  // and what follows is keys again.
  static constexpr std::uint64_t kPasteStall = 1'000'000;

  // Decodes `bytes` read at time `now` (microseconds, any monotonic origin)
  // and appends the keys completed to `keys`. An incomplete sequence at the end
  // waits for the next bytes.
  void Feed(std::string_view bytes, std::uint64_t now, std::vector<std::uint16_t>& keys);

  // Completes what is waiting once the timeout has passed: a lone Esc becomes
  // the Esc key, ESC [ and ESC O become Alt+[ and Alt+O, a cut-off sequence is
  // dropped; a paste stalled for kPasteStall ends.
  void Expire(std::uint64_t now, std::vector<std::uint16_t>& keys);

  // When Expire will have something to do; nullopt when nothing waits.
  std::optional<std::uint64_t> Deadline() const;

 private:
  enum class Step { Done, NeedMore };
  Step Decode(std::string_view in, std::size_t& used, std::vector<std::uint16_t>& keys, bool final);
  // `alt`: the sequence (a CSI or SS3 one) followed an ESC of its own, so its
  // key comes with Alt.
  Step DecodeEscape(std::string_view in, std::size_t& used, std::vector<std::uint16_t>& keys, bool final,
                    bool alt = false);
  Step DecodePaste(std::string_view in, std::size_t& used, std::vector<std::uint16_t>& keys, bool final);
  void Run(std::vector<std::uint16_t>& keys, bool final);

  std::string pending_;
  std::uint64_t last_ = 0;  // when the pending bytes arrived
  bool paste_ = false;      // inside a bracketed paste
  bool pasteCr_ = false;    // the last pasted character was CR (a CR LF is one Enter)
  bool skipping_ = false;   // in the rest of a sequence too long to keep: drop up to its final byte
};

}  // namespace hosts::term

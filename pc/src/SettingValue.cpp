#include "pc/SettingValue.h"

namespace pc {

std::string QuotedSetting(std::string_view value, std::size_t maxShown) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  std::size_t used = 0;
  for (; used < value.size(); ++used) {
    const char c = value[used];
    const auto byte = static_cast<unsigned char>(c);
    std::string one;
    if (c == '\\' || c == '"') {
      one = {'\\', c};
    } else if (byte >= 0x20 && byte < 0x7F) {
      one = {c};
    } else {
      one = {'\\', 'x', kHex[byte >> 4], kHex[byte & 0x0F]};
    }
    if (shown.size() + one.size() > maxShown) break;
    shown += one;
  }
  return "\"" + shown + (used < value.size() ? "\"..." : "\"");
}

}  // namespace pc

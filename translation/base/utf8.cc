#include "base/utf8.h"

namespace obc::utf8 {

Decoded DecodeOne(std::string_view text) {
  if (text.empty()) return {};
  const auto lead = static_cast<uint8_t>(text[0]);
  if (lead < 0x80) return {lead, 1};
  const std::size_t n = SequenceLength(lead);
  if (n == 1 || text.size() < n) return {};
  uint32_t cp = lead & (0xFFu >> (n + 1));
  for (std::size_t i = 1; i < n; ++i) {
    const auto c = static_cast<uint8_t>(text[i]);
    if ((c & 0xC0) != 0x80) return {};
    cp = cp << 6 | (c & 0x3Fu);
  }
  static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {cp, n};
}

}  // namespace obc::utf8

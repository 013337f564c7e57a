#include "engine/best_fit_1252.h"

#include <algorithm>

namespace obc {

uint8_t BestFit1252(char16_t unit) {
  const std::span<const BestFitPair> pairs = BestFit1252Pairs();
  const auto it = std::lower_bound(pairs.begin(), pairs.end(), unit,
                                   [](const BestFitPair& p, char16_t u) { return p.unit < u; });
  if (it == pairs.end() || it->unit != unit) return '?';
  return it->byte;
}

std::string Utf16ToBestFit1252(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char16_t unit : text) out.push_back(static_cast<char>(BestFit1252(unit)));
  return out;
}

}  // namespace obc

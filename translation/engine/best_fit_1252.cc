#include "engine/best_fit_1252.h"

#include <array>

namespace obc {

namespace {

// Every unit's byte, made once from the pairs.
const std::array<uint8_t, 0x10000>& ByteOfUnit() {
  static const std::array<uint8_t, 0x10000>* table = [] {
    auto* t = new std::array<uint8_t, 0x10000>();
    t->fill('?');
    for (const BestFitPair& p : BestFit1252Pairs()) (*t)[p.unit] = p.byte;
    return t;
  }();
  return *table;
}

}  // namespace

uint8_t BestFit1252(char16_t unit) { return ByteOfUnit()[unit]; }

std::string Utf16ToBestFit1252(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  const std::array<uint8_t, 0x10000>& bytes = ByteOfUnit();
  for (const char16_t unit : text) out.push_back(static_cast<char>(bytes[unit]));
  return out;
}

}  // namespace obc

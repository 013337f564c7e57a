// UTF-16 to code page 1252 with the published best-fit table: each unit goes
// to its code page 1252 byte, or to the letter the best-fit table gives it
// (U+0100 "A with macron" becomes "A"), and every other unit to "?".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace obc {

struct BestFitPair {
  uint16_t unit;
  uint8_t byte;
};

// The table's pairs, sorted by unit (generated from data/bestfit1252.txt).
std::span<const BestFitPair> BestFit1252Pairs();

// The byte of one unit; '?' when the table has none.
uint8_t BestFit1252(char16_t unit);

std::string Utf16ToBestFit1252(std::u16string_view text);

}  // namespace obc

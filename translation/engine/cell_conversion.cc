#include "engine/cell_conversion.h"

namespace obc {

namespace {

// Length of the UTF-8 sequence a lead byte starts (1 for anything else).
std::size_t SequenceLength(uint8_t lead) {
  if (lead >= 0xC0 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  return 1;
}

CellFromCharacter Found(uint8_t cell, std::size_t consumed) {
  CellFromCharacter result;
  result.consumed = consumed;
  result.has_cell = true;
  result.cell = cell;
  result.written = AtCoded(cell);
  result.mode = ModeOf(cell);
  return result;
}

}  // namespace

std::string_view CellToCharacter(const CellTable& table, uint8_t cell, int mode) {
  if (mode == 0 || mode == 1 || mode == '0' || mode == '1') cell &= 0x3F;
  const BrailleMaps::CharacterOf& entry = table.maps->character_of[cell];
  if (!entry.present) return {};
  if (table.utf8_texts) return entry.Text();
  return {reinterpret_cast<const char*>(&entry.character), 1};
}

CellFromCharacter CharacterToCell(const CellTable& table, std::string_view text) {
  const auto c = static_cast<uint8_t>(text[0]);
  const BrailleMaps& maps = *table.maps;
  if (!maps.cell_of[c].present) return {};
  if (table.utf8_texts && c >= 0x80) {
    const std::size_t n = SequenceLength(c);
    if (n <= text.size()) {
      const std::string_view sequence = text.substr(0, n);
      for (std::size_t d = 0; d < 256; ++d) {
        const BrailleMaps::CharacterOf& entry = maps.character_of[d];
        if (entry.present && entry.Text().starts_with(sequence)) {
          return Found(static_cast<uint8_t>(d), n);
        }
      }
    }
    // No cell stands for the whole character: a blank cell for its first byte.
    return Found(0, 1);
  }
  return Found(maps.cell_of[c].cell, 1);
}

}  // namespace obc

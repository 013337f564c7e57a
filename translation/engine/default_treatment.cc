#include "engine/default_treatment.h"

#include <algorithm>

#include "base/utf8.h"
#include "engine/cell_conversion.h"

namespace obc {

std::size_t AppendDefaultPieces(const PreparedTable& t, std::string_view rest, std::string* text,
                                std::string* cells) {
  const std::size_t consumed =
      t.utf8_rules ? std::min(rest.size(), utf8::SequenceLength(static_cast<uint8_t>(rest[0]))) : 1;
  const std::string_view character = rest.substr(0, consumed);
  const char c = rest[0];
  const uint32_t flags = t.flags;
  const auto d = static_cast<uint8_t>((flags & format::kFlagDefaultCharacterMask) >>
                                      format::kFlagDefaultCharacterShift);
  // A line break stays itself, with its escape cells.
  auto line_breaks = [&]() {
    if (c != '\n' && c != '\f') return false;
    text->push_back(c);
    cells->append(c == '\n' ? kNewLineCells : kNewPageCells, 2);
    return true;
  };
  if ((flags & (format::kFlagDefaultCharacterMask | format::kFlagDefaultIsCell)) == 0) {
    line_breaks();
    return consumed;
  }
  if ((flags & format::kFlagDefaultIsCell) != 0) {
    if (line_breaks()) return consumed;
    const std::string_view cell_text = CellToCharacter(t.cells, d, kModeEightDot);
    if (cell_text.empty()) {
      cells->push_back('\0');
      text->push_back(' ');
    } else {
      cells->push_back(static_cast<char>(d));
      text->append(cell_text);
    }
    return consumed;
  }
  if (d == format::kDefaultReplacementText && t.view.version() >= format::kVersionExtendedHeader &&
      t.utf8_rules) {
    // Line breaks stay line breaks: replacing them would join every line of
    // a file into one and lose the line structure.
    if (line_breaks()) return consumed;
    const std::string_view replacement = t.view.replacement_text();
    text->append(replacement);
    if (replacement.empty()) {
      cells->push_back('\0');
    } else {
      const CellFromCharacter cell = CharacterToCell(t.cells, replacement);
      cells->push_back(cell.has_cell ? static_cast<char>(cell.cell) : '\0');
    }
    return consumed;
  }
  if (line_breaks()) return consumed;
  if (d == format::kDefaultItself) {
    text->append(character);
    const CellFromCharacter cell = CharacterToCell(t.cells, character);
    cells->push_back(cell.has_cell ? static_cast<char>(cell.cell) : '\0');
    return consumed;
  }
  const char dc = static_cast<char>(d);
  const CellFromCharacter cell = CharacterToCell(t.cells, std::string_view(&dc, 1));
  if (cell.has_cell) {
    text->push_back(dc);
    cells->push_back(static_cast<char>(cell.cell));
  } else {
    text->push_back(' ');
    cells->push_back('\0');
  }
  return consumed;
}

}  // namespace obc

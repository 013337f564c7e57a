// What a table gives for a character no rule matches: the default
// character of its header (a cell, a character, the replacement text, the
// character itself), with line breaks always kept as line breaks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/prepared_table.h"

namespace obc {

// The at-coded escape cells of a line break and of a page break.
inline constexpr char kNewLineCells[] = {0x40, 0x41};
inline constexpr char kNewPageCells[] = {0x40, 0x42};

// Appends the default text and cells of the character `rest` begins with,
// and returns how many bytes of `rest` that character takes.
// REQUIRES: !rest.empty()
std::size_t AppendDefaultPieces(const PreparedTable& t, std::string_view rest, std::string* text,
                                std::string* cells);

}  // namespace obc

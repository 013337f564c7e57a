// The cell forms a line conversion hands its caller.
//
//   Unicode braille  a blank cell as a space, any other cell as the UTF-8 of
//                    U+2800 + cell (three bytes)
//   at-coded         a blank cell as "@", a six-dot cell d as 0x40 + d, an
//                    eight-dot cell as its own byte; "2" goes before the first
//                    eight-dot cell of a run and "1" before the first six-dot
//                    cell after one
//   through a table  the caller's byte for the cell when it is not 0, else as
//                    at-coded
//
// In all three the dot-7 escapes of the engine's cell stream become control
// characters: 0x40 0x41 a line feed, 0x40 0x42 a form feed; before any other
// cell the 0x40 is dropped and that cell is written as usual.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace obc {

struct CellFormat {
  enum class Kind { kUnicodeBraille, kAtCoded, kTable };
  Kind kind = Kind::kAtCoded;
  const uint8_t* table = nullptr;  // 256 bytes, for kTable

  // The form a caller's cell table argument selects: all bits set for
  // Unicode braille, null for at-coded, otherwise a 256-byte table.
  static CellFormat FromArgument(const void* cell_table);
};

// Appends `cells` in `format` to `out`.
void FormatCells(std::string_view cells, const CellFormat& format, std::string* out);

}  // namespace obc

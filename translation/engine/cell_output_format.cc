#include "engine/cell_output_format.h"

#include <cstdint>

#include "engine/cell_conversion.h"

namespace obc {

namespace {

constexpr uint8_t kEscapePrefix = 0x40;
constexpr uint8_t kEscapeNewLine = 0x41;
constexpr uint8_t kEscapeNewPage = 0x42;

void AppendUnicodeBraille(uint8_t cell, std::string* out) {
  if (cell == 0) {
    out->push_back(' ');
    return;
  }
  out->push_back(static_cast<char>(0xE2));
  out->push_back(static_cast<char>(0xA0 | (cell >> 6)));
  out->push_back(static_cast<char>(0x80 | (cell & 0x3F)));
}

}  // namespace

CellFormat CellFormat::FromArgument(const void* cell_table) {
  if (cell_table == nullptr) return {Kind::kAtCoded, nullptr};
  if (reinterpret_cast<std::uintptr_t>(cell_table) == UINTPTR_MAX) {
    return {Kind::kUnicodeBraille, nullptr};
  }
  return {Kind::kTable, static_cast<const uint8_t*>(cell_table)};
}

void FormatCells(std::string_view cells, const CellFormat& format, std::string* out) {
  bool eight_dot_run = false;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    auto cell = static_cast<uint8_t>(cells[i]);
    if (cell == kEscapePrefix) {
      if (++i == cells.size()) break;  // a prefix with nothing after it
      cell = static_cast<uint8_t>(cells[i]);
      if (cell == kEscapeNewLine || cell == kEscapeNewPage) {
        out->push_back(cell == kEscapeNewLine ? '\n' : '\f');
        continue;
      }
    }
    if (format.kind == CellFormat::Kind::kUnicodeBraille) {
      AppendUnicodeBraille(cell, out);
      continue;
    }
    if (format.kind == CellFormat::Kind::kTable && format.table[cell] != 0) {
      out->push_back(static_cast<char>(format.table[cell]));
      continue;
    }
    const bool eight_dot = IsEightDotCell(cell);
    if (eight_dot != eight_dot_run) {
      out->push_back(eight_dot ? kModeEightDot : kModeSixDot);
      eight_dot_run = eight_dot;
    }
    out->push_back(static_cast<char>(AtCoded(cell)));
  }
}

}  // namespace obc

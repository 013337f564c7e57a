#include "engine/cell_output_format.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace obc {
namespace {

std::string Format(std::string_view cells, const CellFormat& format) {
  std::string out;
  FormatCells(cells, format, &out);
  return out;
}

const CellFormat kUnicode = CellFormat::FromArgument(reinterpret_cast<const void*>(UINTPTR_MAX));
const CellFormat kAtCoded = CellFormat::FromArgument(nullptr);

TEST(CellOutputFormat, AtCodedCellsWithModeCharacters) {
  const struct {
    std::string cells;
    std::string expected;
  } cases[] = {
      {std::string("\x05\xC5\x05", 3), std::string("E2\xC5"
                                                   "1E",
                                                   5)},
      {std::string("\x00\x3F", 2), "@\x7F"},
      {std::string("\x80\x81\x00", 3), std::string("2\x80\x81"
                                                   "1@",
                                                   5)},
      {std::string("\xC0", 1), std::string("2\xC0", 2)},  // a run can start the line
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.cells, kAtCoded), c.expected);
}

TEST(CellOutputFormat, UnicodeBrailleWithBlankAsSpace) {
  EXPECT_EQ(Format(std::string("\x01\x00\xFF", 3), kUnicode),
            "\xE2\xA0\x81 \xE2\xA3\xBF");  // U+2801, space, U+28FF
}

TEST(CellOutputFormat, DotSevenEscapesBecomeControlCharactersInEveryForm) {
  std::array<uint8_t, 256> table{};
  table[1] = 'a';
  const CellFormat through_table = CellFormat::FromArgument(table.data());
  const std::string newline_then_page("\x40\x41\x40\x42", 4);
  for (const CellFormat& format : {kUnicode, kAtCoded, through_table}) {
    EXPECT_EQ(Format(newline_then_page, format), "\n\f");
  }
  // Before any other cell the prefix is dropped: 0x40 0x40 is one dot-7 cell.
  EXPECT_EQ(Format(std::string("\x40\x40", 2), kAtCoded), std::string("2\x40", 2));
  EXPECT_EQ(Format(std::string("\x40\x01", 2), kAtCoded), "A");
  EXPECT_EQ(Format(std::string("\x01\x40", 2), kAtCoded), "A");  // nothing follows the prefix
}

TEST(CellOutputFormat, TableBytesWinWhereTheyAreSet) {
  std::array<uint8_t, 256> table{};
  table[0x01] = 'a';
  table[0xC1] = '#';
  const CellFormat format = CellFormat::FromArgument(table.data());
  EXPECT_EQ(Format(std::string("\x01\x03\xC1\xC3", 4), format), std::string("aC#2\xC3", 5));
}

}  // namespace
}  // namespace obc

#include "engine/cell_conversion.h"

#include <gtest/gtest.h>

#include <string>

namespace obc {
namespace {

class CellConversion : public ::testing::Test {
 protected:
  void SetUp() override { LoadBuiltInCodeTable(BuiltInCodeTable::kNorthAmerican, &maps_); }
  BrailleMaps maps_;
  CellTable table_{&maps_, false};
};

TEST_F(CellConversion, CharacterToCellWritesAtCodedSixDotCells) {
  const CellFromCharacter a = CharacterToCell(table_, "a");
  ASSERT_TRUE(a.has_cell);
  EXPECT_EQ(a.cell, 1);
  EXPECT_EQ(a.written, 'A');
  EXPECT_EQ(a.mode, kModeSixDot);
  EXPECT_EQ(a.consumed, 1u);

  const CellFromCharacter upper = CharacterToCell(table_, "A");
  EXPECT_FALSE(upper.has_cell);
  EXPECT_EQ(upper.consumed, 1u);
}

TEST_F(CellConversion, EightDotCellsAreWrittenAsTheirByte) {
  maps_.cell_of['A'] = {0x41, true};
  const CellFromCharacter r = CharacterToCell(table_, "A");
  EXPECT_EQ(r.written, 0x41);
  EXPECT_EQ(r.mode, kModeEightDot);
}

TEST_F(CellConversion, CellToCharacterHonoursTheMode) {
  const struct {
    uint8_t cell;
    int mode;
    const char* expected;
  } cases[] = {
      {0x41, 0, "a"},  {0x41, '0', "a"}, {0x41, 1, "a"}, {0x41, '1', "a"},
      {0x41, '2', ""}, {0x01, '2', "a"}, {0x00, 0, " "}, {0x7F, 0, "="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CellToCharacter(table_, c.cell, c.mode), c.expected)
        << "cell " << int{c.cell} << " mode " << c.mode;
  }
}

TEST(CellConversionUtf8, MultiByteCharactersMatchOnTheCellText) {
  BrailleMaps maps;
  DeriveFromRule("\xC3\xA9", std::string("\x3F", 1), true, &maps);      // é -> all six dots
  DeriveFromRule("\xC3\xA8", std::string("\x2E", 1), true, &maps);      // è; lead byte taken
  DeriveFromRule("\xE2\x82\xAC", std::string("\xC1", 1), true, &maps);  // € -> dots 1,7,8
  const CellTable table{&maps, true};

  const CellFromCharacter e_acute = CharacterToCell(table, "\xC3\xA9rest");
  EXPECT_EQ(e_acute.cell, 0x3F);
  EXPECT_EQ(e_acute.consumed, 2u);
  EXPECT_EQ(e_acute.mode, kModeSixDot);

  EXPECT_EQ(CharacterToCell(table, "\xC3\xA8").cell, 0x2E);

  const CellFromCharacter euro = CharacterToCell(table, "\xE2\x82\xAC");
  EXPECT_EQ(euro.cell, 0xC1);
  EXPECT_EQ(euro.written, 0xC1);
  EXPECT_EQ(euro.mode, kModeEightDot);
  EXPECT_EQ(CellToCharacter(table, 0xC1, '2'), "\xE2\x82\xAC");

  // A lead byte with a cell but no cell text for the whole character, and a
  // character cut short: a blank cell for one byte.
  const CellFromCharacter e_circ = CharacterToCell(table, "\xC3\xAA");
  EXPECT_TRUE(e_circ.has_cell);
  EXPECT_EQ(e_circ.cell, 0);
  EXPECT_EQ(e_circ.consumed, 1u);
  EXPECT_EQ(CharacterToCell(table, "\xE2\x82").consumed, 1u);
}

TEST(EightDotKeys, ModeByKeyCode) {
  EXPECT_EQ(EightDotKeyMode(63), '1');
  EXPECT_EQ(EightDotKeyMode(64), '2');
  EXPECT_EQ(EightDotKeyMode(-1), '1');
}

}  // namespace
}  // namespace obc

#include <gtest/gtest.h>

#include "table_fixture.h"

namespace obc {
namespace {

// One cell per character: capitals with dot 7, the upper half of Latin-1
// with dot 8, the column 96-127 as the six-dot cells of the one below it.
TEST(Comp8Table, OneCellPerCharacter) {
  struct Case {
    const char* print;
    const char* braille;
  };
  const Case cases[] = {
      {"main.cc", "⠍⠁⠊⠝⠨⠉⠉"},
      {"Foo_Bar{x}", "⡋⠕⠕⡸⡃⠁⠗⠪⠭⠻"},
      {"@`^~|\\", "⡈⠈⡘⠘⠳⡳"},
      {"0123 \"#!", "⠴⠂⠆⠒ ⠐⠼⠮"},
      {"\xc3\xa9\xc3\xbf", "⢊⢸"},
      // beyond Latin-1: the full 8-dot cell
      {"a\xd0\xb6"
       "b",
       "⠁⣿⠃"},
  };
  testing::BuiltTable table("en-comp8");
  ASSERT_TRUE(table.loaded());
  for (const Case& c : cases) EXPECT_EQ(table.Unicode(c.print), c.braille) << c.print;
}

}  // namespace
}  // namespace obc

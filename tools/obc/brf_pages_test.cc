#include "brf_pages.h"

#include <gtest/gtest.h>

namespace obc::cli {
namespace {

TEST(BrfPages, BreaksAtBlanksAndStartsPagesWithAFormFeed) {
  struct Case {
    std::size_t width, lines;
    std::vector<std::string> paragraphs;
    std::string out;
  };
  const Case cases[] = {
      {40, 25, {",HELLO ,WORLD"}, ",HELLO ,WORLD\r\n"},
      // a blank at the cut is dropped; a word longer than a line is cut hard
      {6, 25, {"AB CD EF", "ABCDEFGH"}, "AB CD\r\nEF\r\nABCDEF\r\nGH\r\n"},
      {5, 25, {"AB CD EF"}, "AB CD\r\nEF\r\n"},  // a blank just at the width
      {6, 2, {"AB CD EF", "X", "Y"}, "AB CD\r\nEF\r\n\fX\r\nY\r\n"},
      {40, 1, {"", "A"}, "\r\n\fA\r\n"},
  };
  for (const Case& c : cases) {
    BrfPages pages(c.width, c.lines);
    std::string out;
    for (const std::string& p : c.paragraphs) pages.AddParagraph(p, &out);
    EXPECT_EQ(out, c.out) << c.width << " " << c.lines;
  }
}

TEST(BrfPages, SixDotCellsAsBrailleAscii) {
  const auto& brf = BrfCharacters();
  EXPECT_EQ(brf[0x00], ' ');
  EXPECT_EQ(brf[0x01], 'A');  // dot 1
  EXPECT_EQ(brf[0x3C], '#');  // dots 3456, the numeric indicator
  EXPECT_EQ(brf[0x20], ',');  // dot 6, the capital indicator
  EXPECT_EQ(brf[0x3F], '=');  // the full cell
  EXPECT_EQ(brf[0xC1], 'A');  // dots 7 and 8 dropped
}

}  // namespace
}  // namespace obc::cli

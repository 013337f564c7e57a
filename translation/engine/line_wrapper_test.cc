#include "engine/line_wrapper.h"

#include <gtest/gtest.h>

namespace obc {
namespace {

TEST(LineWrapper, BreaksAtTheLastBreakCharacterBeforeTheWidth) {
  const struct {
    const char* buffer;
    std::size_t width;
    const char* out;
    std::size_t lines;
    const char* rest;
  } cases[] = {
      {"the quick brown fox\n", 10, "the quick\nbrown fox\n", 2, ""},
      {"abcdefghijklmnop\n", 5, "abcde\nfghij\nklmno\np\n", 4, ""},  // no blank: hard cut
      {"hello world\n", 5, "hello\nworld\n", 2, ""},  // blank right at the cut is dropped
      {" abcdefgh\n", 4, " abc\ndefg\nh\n", 3, ""},   // a blank at the first place is no break
      {"abcde\n", 5, "abcde\n", 1, ""},               // line feed just at the width
      {"one\ntwo\nthr", 10, "one\ntwo\n", 2, "thr"},  // unfinished part stays
      {"a b c d e f g", 4, "a b\nc d\ne f\n", 3, "g"},
      {"\n\n", 3, "\n\n", 2, ""},
      {"", 3, "", 0, ""},
  };
  for (const auto& c : cases) {
    std::string buffer = c.buffer;
    std::string out;
    EXPECT_EQ(LineWrapper(' ', c.width).Drain(&buffer, &out), c.lines) << c.buffer;
    EXPECT_EQ(out, c.out) << c.buffer;
    EXPECT_EQ(buffer, c.rest) << c.buffer;
  }
}

TEST(LineWrapper, CellsBreakAtTheBlankCell) {
  std::string cells = "AB@CD@EF\n";
  std::string out;
  EXPECT_EQ(LineWrapper('@', 6).Drain(&cells, &out), 2u);
  EXPECT_EQ(out, "AB@CD\nEF\n");
}

TEST(LineWrapper, CarriedPartIsContinuedByTheNextCall) {
  const LineWrapper wrapper(' ', 8);
  std::string buffer = "braille ";
  std::string out;
  EXPECT_EQ(wrapper.Drain(&buffer, &out), 0u);
  buffer += "is read by touch\n";
  EXPECT_EQ(wrapper.Drain(&buffer, &out), 3u);
  EXPECT_EQ(out, "braille\nis read\nby touch\n");
}

}  // namespace
}  // namespace obc

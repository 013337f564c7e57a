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
      {"\n", 3, "\n", 1, ""},  // one empty line
      {"", 3, "", 0, ""},
  };
  for (const auto& c : cases) {
    LineWrapper wrapper(' ', c.width);
    OutputBlock out;
    EXPECT_EQ(wrapper.Add(c.buffer, &out), c.lines) << c.buffer;
    EXPECT_EQ(out.view(), c.out) << c.buffer;
    EXPECT_EQ(wrapper.rest(), c.rest) << c.buffer;
  }
}

TEST(LineWrapper, CellsBreakAtTheBlankCell) {
  LineWrapper wrapper('@', 6);
  OutputBlock out;
  EXPECT_EQ(wrapper.Add("AB@CD@EF\n", &out), 2u);
  EXPECT_EQ(out.view(), "AB@CD\nEF\n");
}

TEST(LineWrapper, CarriedPartIsContinuedByTheNextCall) {
  LineWrapper wrapper(' ', 8);
  OutputBlock out;
  EXPECT_EQ(wrapper.Add("braille ", &out), 0u);
  EXPECT_EQ(wrapper.rest(), "braille ");
  EXPECT_EQ(wrapper.Add("is read by touch\nand so", &out), 3u);
  EXPECT_EQ(out.view(), "braille\nis read\nby touch\n");
  EXPECT_EQ(wrapper.rest(), "and so");
}

TEST(LineWrapper, LinesEndWithTheGivenLineEnd) {
  LineWrapper wrapper(' ', 5, "\r\n");
  OutputBlock out;
  EXPECT_EQ(wrapper.Add("hello world\n\nab", &out), 3u);
  EXPECT_EQ(out.view(), "hello\r\nworld\r\n\r\n");
  EXPECT_EQ(wrapper.rest(), "ab");
  EXPECT_EQ(wrapper.Add("\n", &out), 1u);  // ends the kept rest
  EXPECT_EQ(wrapper.Add("\n", &out), 1u);  // an empty line of its own
  EXPECT_EQ(out.view(), "hello\r\nworld\r\n\r\nab\r\n\r\n");
}

}  // namespace
}  // namespace obc

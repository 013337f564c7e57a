#include "base/utf8.h"

#include <gtest/gtest.h>

namespace obc::utf8 {
namespace {

TEST(Utf8, DecodesWellFormedCharactersAndRefusesTheRest) {
  const struct {
    std::string_view text;
    uint32_t code_point;
    std::size_t length;
  } cases[] = {
      {"a", 'a', 1},
      {"\xC3\xA9x", 0xE9, 2},
      {"\xE2\xA0\x81", 0x2801, 3},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"\xC0\xAF", 0, 0},          // overlong
      {"\xE0\x80\xAF", 0, 0},      // overlong
      {"\xED\xA0\x80", 0, 0},      // surrogate
      {"\xF4\x90\x80\x80", 0, 0},  // beyond U+10FFFF
      {"\xC3", 0, 0},              // cut short
      {"\xC3x", 0, 0},             // no continuation byte
      {"\x80", 0, 0},              // stray continuation byte
      {"\xF8\x88\x80\x80\x80", 0, 0},
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    const Decoded d = DecodeOne(c.text);
    EXPECT_EQ(d.length, c.length) << testing::PrintToString(c.text);
    if (c.length != 0) {
      EXPECT_EQ(d.code_point, c.code_point);
    }
  }
  EXPECT_TRUE(IsOneCharacter("\xC3\xA9"));
  EXPECT_FALSE(IsOneCharacter("\xC3\xA9x"));
  EXPECT_FALSE(IsOneCharacter(""));
}

}  // namespace
}  // namespace obc::utf8

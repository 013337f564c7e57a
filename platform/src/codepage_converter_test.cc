#include "platform/codepage_converter.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(CodePageConverter, ConvertsBothWays) {
  const struct {
    uint32_t code_page;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {1252, "caf\xE9 \x80", u"caf\u00E9 \u20AC"},
      {1251, "\xC0\xE9", u"\u0410\u0439"},
      {28591, "\xE9", u"\u00E9"},
      {437, "\x82", u"\u00E9"},
      {932,
       "\x82\xA0"
       "a\xB1",
       u"\u3042a\uFF71"},
      {936, "\xD2\xBB", u"\u4E00"},
      {949, "\xB0\xA1", u"\uAC00"},
      {950, "\xA4\x40", u"\u4E00"},
      {65001, "\xF0\x9F\x98\x80\xC3\xA9", u"\U0001F600\u00E9"},
      // A base letter that a combining mark could still follow comes out too.
      {1255, "\xE0", u"\u05D0"},
      {1258, "a", u"a"},
      {1252, "", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CodePageToUtf16(c.code_page, c.bytes), c.text) << c.code_page;
    bool used_default = true;
    EXPECT_EQ(Utf16ToCodePage(c.code_page, c.text, &used_default), c.bytes) << c.code_page;
    EXPECT_FALSE(used_default) << c.code_page;
  }
}

TEST(CodePageConverter, ReplacesWhatACodePageLacks) {
  bool used_default = false;
  EXPECT_EQ(Utf16ToCodePage(1252, u"a\u0416b\U0001F600c", &used_default), "a?b?c");
  EXPECT_TRUE(used_default);
  EXPECT_EQ(Utf16ToCodePage(932, u"\u00E9\u3042", &used_default), "?\x82\xA0");
  EXPECT_TRUE(used_default);
  // Unpaired surrogates are characters no code page has.
  EXPECT_EQ(Utf16ToCodePage(65001, std::u16string{u'a', char16_t(0xD800), u'b'}, &used_default),
            "a?b");
  EXPECT_TRUE(used_default);
  EXPECT_EQ(Utf16ToCodePage(1252, std::u16string{u'a', char16_t(0xD800)}), "a?");

  EXPECT_EQ(CodePageToUtf16(1252, "a\x81z"), u"a\uFFFDz");
  EXPECT_EQ(CodePageToUtf16(932, "a\x82"), u"a\uFFFD");
  EXPECT_EQ(CodePageToUtf16(65001,
                            "a\xFF"
                            "b"),
            u"a\uFFFDb");
}

TEST(CodePageConverter, UnknownCodePagesFail) {
  for (uint32_t code_page : {0u, 42u, 10006u, 10081u, 65002u, 99999u}) {
    EXPECT_FALSE(IsCodePageSupported(code_page)) << code_page;
    EXPECT_FALSE(CodePageToUtf16(code_page, "a").has_value()) << code_page;
    EXPECT_FALSE(Utf16ToCodePage(code_page, u"a").has_value()) << code_page;
  }
  EXPECT_TRUE(IsCodePageSupported(1252));
  EXPECT_TRUE(IsCodePageSupported(1361));
}

TEST(CodePageConverter, LongTextsConvertWhole) {
  std::u16string text;
  for (int i = 0; i < 20000; ++i) text += u"\u3042\u0416x";
  const auto bytes = Utf16ToCodePage(65001, text);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(bytes->size(), 20000u * 6);
  EXPECT_EQ(CodePageToUtf16(65001, *bytes), text);
}

}  // namespace
}  // namespace platform

#include "codesets/source_codeset.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace obc::codesets {
namespace {

TEST(FindDeclaredCodeSet, Declarations) {
  const std::map<std::string, int32_t, std::less<>> defines = {
      {"UTF8_CHARSET", 65001}, {"ANSI_CHARSET", 0}, {"RUSSIAN", 1251}};
  const DefineLookup lookup = [&](std::string_view name) {
    const auto it = defines.find(name);
    return it == defines.end() ? -1 : it->second;
  };
  const struct {
    const char* what;
    const char* text;
    int32_t expected;
  } cases[] = {
      {"define name", "define UTF8_CHARSET = 65001\ncharset = UTF8_CHARSET\n", 65001},
      {"codeset 0", "codeset = 0\n", 0},
      {"neither keyword", "define X = 1\nrule a b\n", -1},
      {"number without =", "charset 1252\n", 1252},
      {"blanks, tabs and CRLF", " \t charset\t=\t 1250 \t\r\n", 1250},
      {"defined as 0 ends the search", "charset = ANSI_CHARSET\ncharset = 1251\n", 0},
      {"unknown name lets the search go on", "charset = NOPE\ncodeset = RUSSIAN\n", 1251},
      {"only unknown names", "charset = NOPE\n", -1},
      {"first number wins", "charset = 932\ncharset = 936\n", 932},
      {"last line without line end", "rule\ncodeset=949", 949},
      {"keyword must begin the line", "# charset = 1252\n", -1},
      {"empty value", "charset =\n", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(FindDeclaredCodeSet(c.text, lookup), c.expected) << c.what;
}

TEST(FindDeclaredCodeSet, LookupSeesTheValueExactly) {
  std::string seen;
  const DefineLookup lookup = [&](std::string_view name) {
    seen = std::string(name);
    return -1;
  };
  FindDeclaredCodeSet("charset  =  MY_SET \t\n", lookup);
  EXPECT_EQ(seen, "MY_SET");
}

}  // namespace
}  // namespace obc::codesets

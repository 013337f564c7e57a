#include "compiler/string_table.h"

#include <gtest/gtest.h>

#include "compiler/replace_strings.h"
#include "compiler/string_literal.h"

namespace obc::compiler {
namespace {

TEST(StringLiteral, DecodesEscapes) {
  struct Case {
    std::string_view body;
    std::string_view bytes;
  } cases[] = {
      {"\\h41\\d066\\\"", "AB\""},  // hex, decimal, escaped quote
      {"\\hfF\\h0a", "\xFF\x0A"},
      {"a\\\\b", "a\\b"},
      {"\\d300", "\x2C"},  // low 8 bits of 300
      {"\\hZZ", "hZZ"},    // not hexadecimal: the backslash escapes the h
      {"\\d12x", "d12x"},
      {"ab\\h4", "ab"},  // digits would run past the end: the literal ends
      {"ab\\d", "ab"},
      {"ab\\", "ab"},
      {"\\t", "t"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeStringLiteral(c.body), c.bytes) << c.body;
}

TEST(StringLiteral, ScanStopsAtTheClosingQuoteOrTheLineEnd) {
  const std::string_view line = "x \"a\\\"b\" y \"open";
  const LiteralSpan first = ScanStringLiteral(line, 2);
  EXPECT_TRUE(first.closed);
  EXPECT_EQ(first.body, "a\\\"b");
  EXPECT_EQ(line.substr(first.end), " y \"open");
  const LiteralSpan second = ScanStringLiteral(line, 11);
  EXPECT_FALSE(second.closed);
  EXPECT_EQ(second.body, "open");
  EXPECT_EQ(second.end, line.size());
}

const char kSource[] =
    "<<m.txt;0>\n"
    "list a = [\"x\", \"y\\h41\"] \"after\"\n"
    "<<m.txt;1>\n"
    "< \"\" ; \"q\" ; ; p1 >\n"
    "<<m.txt;2>\n"
    "list empty = [sub]\n"
    "<<m\"odd.txt;3>\n"
    "list b = [\"]\", \"z\"]\n";

TEST(BuildStringTable, EachListLineStartsWithItsCount) {
  const StringTable table = *BuildStringTable(kSource);
  const std::vector<std::string> expected = {"2", "x", "yA", "after", "", "q", "0", "2", "]", "z"};
  EXPECT_EQ(table.strings(), expected);
}

TEST(BuildStringTable, BlockHoldsCountOffsetsAndStrings) {
  StringTable table;
  table.Add("ab");
  table.Add("");
  table.Add("c");
  const std::string expected(
      "\x03\x00\x00\x00"
      "\x10\x00\x00\x00"
      "\x13\x00\x00\x00"
      "\x14\x00\x00\x00"
      "ab\0\0c\0",
      22);
  EXPECT_EQ(table.Block(), expected);
  EXPECT_EQ(StringTable().Block(), std::string("\0\0\0\0", 4));
}

TEST(ReplaceStrings, UsesTheStringTableIndexesAndRecordsListNames) {
  std::vector<ListName> lists;
  const std::string out = *ReplaceStrings(kSource, &lists);
  EXPECT_EQ(out,
            "<<m.txt;0>\n"
            "list a = [_string(00001), _string(00002)] _string(00003)\n"
            "<<m.txt;1>\n"
            "< _string(00004) ; _string(00005) ; ; p1 >\n"
            "<<m.txt;2>\n"
            "list empty = [sub]\n"
            "<<m\"odd.txt;3>\n"
            "list b = [_string(00008), _string(00009)]\n");
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(lists[0].name, "a");
  EXPECT_EQ(lists[0].first_string, 1);
  EXPECT_EQ(lists[1].name, "empty");
  EXPECT_EQ(lists[1].first_string, 7);
  EXPECT_EQ(lists[2].name, "b");
  EXPECT_EQ(lists[2].first_string, 8);
}

class StopAtOnce : public StageProgress {
 public:
  bool LineRead(std::size_t) override { return false; }
};

TEST(BuildStringTable, StopsWhenAsked) {
  StopAtOnce stop;
  EXPECT_FALSE(BuildStringTable(kSource, &stop).has_value());
}

}  // namespace
}  // namespace obc::compiler

#include "engine/alias_replacement.h"

#include <gtest/gtest.h>

namespace obc {
namespace {

std::string Replace(const std::vector<Alias>& aliases, std::string line, std::size_t limit = 4096) {
  ReplaceAliases(aliases, limit, &line);
  return line;
}

TEST(AliasReplacement, AliasesApplyInOrderAndRescanOneByteOn) {
  const struct {
    std::vector<Alias> aliases;
    const char* line;
    const char* expected;
  } cases[] = {
      {{{"\\alpha", "a"}}, "x\\alpha+\\alpha", "xa+a"},
      {{{"ab", "b"}, {"b", "c"}}, "aab", "ac"},  // the second alias sees the first's result
      {{{"aa", "a"}}, "aaaa", "aa"},             // "aaaa" -> "aaa" at 0, then "aa" at 1
      {{{"", "x"}}, "abc", "abc"},               // an empty search string never matches
      {{{"ab", "ba"}}, "abb", "bba"},            // the replacement takes part in the scan
  };
  for (const auto& c : cases) EXPECT_EQ(Replace(c.aliases, c.line), c.expected) << c.line;
}

TEST(AliasReplacement, GrowthStopsAtTheLimit) {
  // "a" -> "aa" finds its own output again one byte on, without end.
  EXPECT_EQ(Replace({{"a", "aa"}}, "a", 10), "aaaaaaaaaa");
  EXPECT_EQ(Replace({{"a", "aa"}}, "xax", 4), "xaax");
  // Shrinking and same-length replacements are not limited.
  EXPECT_EQ(Replace({{"bb", "b"}}, "bbbb", 4), "bb");
}

}  // namespace
}  // namespace obc

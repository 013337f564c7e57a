#include "math/math_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace obc::math {
namespace {

TEST(MathMatcher, BuiltInListsMatchByPrefixInListOrder) {
  const MathTableData table;
  const MathMatcher lists(table);
  const struct {
    const char* text;
    std::size_t punctuation, comparison, spacing;
  } cases[] = {
      {".", 1, 0, 0},          {"\\cdot x", 5, 0, 0},
      {"\\cd", 0, 0, 0},       {"=", 0, 1, 0},
      {"\\infty", 0, 3, 0},    {"\\subseteq", 0, 7, 0},
      {"\\notin", 0, 6, 0},    {"\\not\\subset", 0, 11, 0},
      {"\\emptyset", 0, 9, 0}, {"\\quad", 0, 0, 5},
      {"\\qua", 0, 0, 0},      {"\\;", 0, 0, 2},
      {",", 0, 0, 0},          {"", 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lists.Punctuation(c.text, 0), c.punctuation) << c.text;
    EXPECT_EQ(lists.Comparison(c.text, 0), c.comparison) << c.text;
    EXPECT_EQ(lists.Spacing(c.text, 0), c.spacing) << c.text;
  }
  EXPECT_EQ(lists.Comparison("a\\leq", 1), 4u);
  EXPECT_EQ(lists.Comparison("a\\leq", 6), 0u);
}

TEST(MathMatcher, TableItemsReplaceTheBuiltInListEvenWhenThereAreNone) {
  MathTableData table;
  table.punctuation = MathList::Items({});
  table.comparison = MathList::Items({"\\to", "\\tog", "", "="});
  const MathMatcher lists(table);
  EXPECT_EQ(lists.Punctuation(".", 0), 0u);
  EXPECT_EQ(lists.Comparison("\\togg", 0), 3u);  // the first match wins, not the longest
  EXPECT_EQ(lists.Comparison("=", 0), 0u);       // behind the empty item
  EXPECT_EQ(lists.Spacing("\\,", 0), 2u);        // spacing commands are fixed
}

// A string pool as the loader sees it: index -> text.
struct Pool {
  std::vector<std::string> strings;
  StringAt lookup() const {
    return [this](uint32_t index) -> std::optional<std::string_view> {
      if (index >= strings.size()) return std::nullopt;
      return strings[index];
    };
  }
};

TEST(ReadReferenceList, CountStringStandsBeforeTheFirstItem) {
  const Pool pool{{"", "x", "3", ".", ";", "\\cdot", "after"}};
  const struct {
    uint32_t entry;
    std::vector<std::string> items;
  } cases[] = {
      {3, {".", ";", "\\cdot"}},  // count "3" at index 2
      {4, {}},                    // the count string is ".": not a number
      {2, {}},                    // the count string is "x"
      {1, {}},                    // the count string is empty
      {0, {}},                    // no string before the entry
  };
  for (const auto& c : cases) {
    const MathList list = ReadReferenceList(c.entry, pool.lookup());
    ASSERT_FALSE(list.built_in()) << c.entry;
    EXPECT_EQ(list.items(), c.items) << c.entry;
  }
}

TEST(ReadReferenceList, CountsBelowOneOrBeyondThePoolAreBounded) {
  const struct {
    const char* count;
    std::vector<std::string> items;
  } cases[] = {
      {"0", {}},
      {"-2", {}},
      {"2", {"a", "b"}},
      {"5", {"a", "b", "c"}},  // only three strings follow
      {"99999999999999999999", {"a", "b", "c"}},
      {" 2", {}},
  };
  for (const auto& c : cases) {
    const Pool pool{{c.count, "a", "b", "c"}};
    const MathList list = ReadReferenceList(1, pool.lookup());
    ASSERT_FALSE(list.built_in()) << c.count;
    EXPECT_EQ(list.items(), c.items) << c.count;
  }
}

}  // namespace
}  // namespace obc::math

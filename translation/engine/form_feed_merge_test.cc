#include "engine/form_feed_merge.h"

#include <gtest/gtest.h>

#include <vector>

namespace obc {
namespace {

// Runs the lines through one table's state, as consecutive calls do.
std::vector<std::string> Merge(const std::vector<std::string>& lines, char last = '\0') {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    out.emplace_back();
    MergeFormFeeds(line, &last, &out.back());
  }
  return out;
}

TEST(FormFeedMerge, WhiteSpaceBeforeASecondFormFeedGoesWithIt) {
  const struct {
    std::vector<std::string> lines;
    std::vector<std::string> expected;
  } cases[] = {
      {{"\f  \n\f"}, {"\f"}},
      {{"\f", "  \n", "\f"}, {"\f", "  \n", ""}},  // later calls cannot take it back
      {{"\f\f\f"}, {"\f"}},
      {{"\fa\f"}, {"\fa\f"}},  // text between: both stay
      {{"a  \f  \f"}, {"a  \f"}},
      {{"\f \t\n"}, {"\f \t\n"}},  // no second form feed: the white space stays
  };
  for (const auto& c : cases) EXPECT_EQ(Merge(c.lines), c.expected);
}

TEST(FormFeedMerge, BlanksOnlyCountWhileTheLastCharacterIsNoFormFeed) {
  char last = '\0';
  std::string out;
  MergeFormFeeds("ab ", &last, &out);
  EXPECT_EQ(last, ' ');
  MergeFormFeeds("\f ", &last, &out);
  EXPECT_EQ(last, '\f');  // the blank after the form feed does not replace it
  MergeFormFeeds("\f", &last, &out);
  EXPECT_EQ(out, "ab \f ");
}

}  // namespace
}  // namespace obc

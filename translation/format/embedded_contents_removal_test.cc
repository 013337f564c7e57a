#include "format/embedded_contents_removal.h"

#include <gtest/gtest.h>

#include "format/rule_table_writer.h"
#include "testing/rule_table_samples.h"

namespace obc::format {
namespace {

std::string Written(const RuleTable& table) {
  Result<std::string> bytes = WriteRuleTable(table);
  EXPECT_TRUE(bytes.ok()) << bytes.status().ToString();
  return bytes.ok() ? *bytes : std::string();
}

// The table without its contents is byte for byte the table written with
// those entries empty: every offset after them moved back, the entries
// after them (password, parameters, preconversions, references) and the
// code table as they were. Of the extended header's version and an older
// one whose code table is found from the end of the file.
TEST(EmbeddedContentsRemoval, GivesTheTableWrittenWithoutTheContents) {
  struct Case {
    RuleTable (*sample)();
    uint32_t version;
    std::string sources, dependents;
  };
  const Case cases[] = {
      {samples::RichTable, kCurrentVersion, "< ; \"a\" ; ; p1 ; \"a\" >\n", "included"},
      {samples::RichTable, kCurrentVersion, "sources alone", ""},
      {samples::RichTable, kCurrentVersion, "", "included files alone"},
      {samples::SmallTable, kVersionPatterns, "an older table's sources", "and its included"},
  };
  for (const Case& c : cases) {
    RuleTable with = c.sample();
    with.version = c.version;
    RuleTable without = with;
    with.trailer.source_contents = {c.sources, 0};
    with.trailer.dependent_contents = {c.dependents, 0};
    without.trailer.source_contents = {};
    without.trailer.dependent_contents = {};
    const std::string bytes = Written(with);
    Result<RuleTableView> view = ReadRuleTable(le::ByteView(bytes));
    ASSERT_TRUE(view.ok()) << c.version << " " << view.status().ToString();
    const std::optional<std::string> removed = WithoutEmbeddedContents(*view);
    ASSERT_TRUE(removed.has_value()) << c.version;
    const std::string expected = Written(without);
    ASSERT_EQ(removed->size(), expected.size()) << c.version << " " << c.sources;
    EXPECT_TRUE(*removed == expected) << c.version << " " << c.sources;
    EXPECT_TRUE(ReadRuleTable(le::ByteView(*removed)).ok());
  }
}

TEST(EmbeddedContentsRemoval, ATableWithoutContentsHasNothingToCut) {
  const std::string small = Written(samples::SmallTable());
  Result<RuleTableView> view = ReadRuleTable(le::ByteView(small));
  ASSERT_TRUE(view.ok());
  EXPECT_FALSE(WithoutEmbeddedContents(*view).has_value());
}

}  // namespace
}  // namespace obc::format

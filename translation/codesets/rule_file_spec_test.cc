#include "codesets/rule_file_spec.h"

#include <gtest/gtest.h>

namespace obc::codesets {
namespace {

TEST(RuleFileSpec, Paths) {
  const struct {
    const char* rule_spec;
    const char* path;
    int32_t count;
  } cases[] = {
      {"/t/en.obk", "/t/en.obk", 0},
      {"\"/t/en.obk\"", "/t/en.obk", 0},
      {"\"/my tables/en.obk\" 1=5", "/my tables/en.obk", 1},
      {"/t/en.obk @1=\"a\" @2=\"b\"", "/t/en.obk", 2},
      {"/t/en.obx $0000000F", "/t/en.obx", 0},
      {"/t.obk/x/en.obk 3=4", "/t.obk/x/en.obk", 1},
      {"/a.obk.d/en.obk", "/a.obk.d/en.obk", 0},
      {"/t/en.obk\t1=2", "/t/en.obk\t1=2", 0},  // no blank after the extension
      {"/t/en.obK", "", 0},                     // upper-case letter
      {"/t/en.ob", "", 0},
      {"/t/en.obkk", "", 0},
      {"", "", 0},
  };
  for (const auto& c : cases) {
    const RuleFileSpecItem item = ParseRuleFileSpec(c.rule_spec, 0);
    EXPECT_EQ(item.text, c.path) << c.rule_spec;
    EXPECT_EQ(item.count_a, c.count) << c.rule_spec;
    EXPECT_EQ(item.count_b, c.count) << c.rule_spec;
  }
}

TEST(RuleFileSpec, Parameters) {
  const struct {
    const char* rule_spec;
    int index;
    const char* name;
    const char* value;
    int32_t a;
    int32_t b;
  } cases[] = {
      {"\"/my tables/en.obk\" 1=5", 1, "1", "5", 1, 5},
      {"/t/en.obk   7=42   8=x", 1, "7", "42", 7, 42},
      {"/t/en.obk   7=42   8=x", 2, "8", "x", 8, 0},
      {"/t/en.obk @1=\"a\"", 1, "@1", "\"a\"", 0, 0},
      {"/t/en.obk 1=5", 2, "", "", 0, 0},  // no such parameter
      {"/t/en.obk $0000000F", 1, "", "", 0, 0},
      {"/t/en.obk", 1, "", "", 0, 0},
      {"/t/en.obk 1=5", -1, "", "", 0, 0},
  };
  for (const auto& c : cases) {
    const RuleFileSpecItem item = ParseRuleFileSpec(c.rule_spec, c.index);
    EXPECT_EQ(item.name, c.name) << c.rule_spec << " #" << c.index;
    EXPECT_EQ(item.text, c.value) << c.rule_spec << " #" << c.index;
    EXPECT_EQ(item.count_a, c.a) << c.rule_spec << " #" << c.index;
    EXPECT_EQ(item.count_b, c.b) << c.rule_spec << " #" << c.index;
  }
}

TEST(RuleFileSpec, ReadDecimalReadsLikeAtoi) {
  const std::pair<const char*, int32_t> cases[] = {{"42", 42},
                                                   {"  -7x", -7},
                                                   {"+3", 3},
                                                   {"x1", 0},
                                                   {"", 0},
                                                   {"99999999999", 2147483647},
                                                   {"-99999999999", -2147483647 - 1}};
  for (const auto& [text, value] : cases) EXPECT_EQ(ReadDecimal(text), value) << text;
}

}  // namespace
}  // namespace obc::codesets

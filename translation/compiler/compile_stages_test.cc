// The text stages of the back end: states, alias replacement, syntax check.
#include <gtest/gtest.h>

#include "compiler/apply_alias.h"
#include "compiler/check_rule_syntax.h"
#include "compiler/compile_error_log.h"
#include "compiler/resolve_states.h"

namespace obc::compiler {
namespace {

TEST(ResolveStates, GroupsShareOneRunningMaskPerKeyword) {
  const std::optional<std::string> out = ResolveStates(
      "<<f;0>\ngstate G1 = [A, B, C]\n<<f;1>\ngstate G2 = [D, E]\n<<f;2>\nlstate L = [M, N]\n"
      "<<f;3>\nstate S = [1, 4, 16]\n<<f;4>\nistate X = [1]\n<<f;5>\n< ; \"state\" ; ; p1 >\n");
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out,
            "<<f;0>\ndefine A = 256\ndefine B = 257\ndefine C = 258\ndefine G1 = 259\n"
            "<<f;1>\ndefine D = 256\ndefine E = 260\ndefine G2 = 260\n"
            "<<f;2>\ndefine M = 512\ndefine N = 513\ndefine L = 513\n"
            "<<f;3>\ndefine S = 21\n<<f;4>\n<<f;5>\n< ; \"state\" ; ; p1 >\n");
}

TEST(ResolveStates, ADeclarationWithoutItsNameGivesNothing) {
  EXPECT_FALSE(ResolveStates("gstate\n").has_value());
  EXPECT_FALSE(ResolveStates("state NAME\n").has_value());
  EXPECT_TRUE(ResolveStates("states are words\nstatement\n").has_value());
}

TEST(ApplyAlias, TheLastAliasReplacesOutsideTheSearchListsOwnLines) {
  const std::string text =
      "list from = [\"x\", \"y\"]\n"
      "list from_more = [\"z\"]\n"
      "list to = [\"u\", \"v\", \"w\"]\n"
      "list other = [\"q\"]\n"
      "alias other = to\n"
      "alias from = to\n"
      "< \"x\" ; \"y\" ; \"z\" ; \"x\" \"q\" >\n";
  const std::optional<std::string> out = ApplyAlias(text);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out,
            "list from = [\"x\", \"y\"]\n"
            "list from_more = [\"z\"]\n"
            "list to = [\"u\", \"v\", \"w\"]\n"
            "list other = [\"q\"]\n"
            "alias other = to\n"
            "alias from = to\n"
            "< \"u\" ; \"v\" ; \"w\" ; \"u\" \"q\" >\n");
  EXPECT_FALSE(ApplyAlias("list a = [\"x\"]\n< ; \"x\" ; ; p1 >\n").has_value());
}

TEST(CheckRuleSyntax, SoundLinesPass) {
  const char* kSound[] = {
      "< ; \"a\" ; ; p1 >",         "< ; \"a\" ; ; p1 ; \"a\" >",
      "< ; \";;;;\" ; ; p1 >",      "< ; pm_list ; ; p1 p12345678 p >",
      "list l = [\"a\", \"\\\"\"]", "- a comment with p21 and P1 and (]",
      "define X = P_word",
  };
  for (const char* line : kSound) {
    ReportCompileError(0, nullptr, 0, nullptr);
    EXPECT_TRUE(CheckRuleSyntax(std::string("<<f;3>\n") + line + "\n")) << line;
    EXPECT_EQ(CompileErrorLogText(), "") << line;
  }
}

}  // namespace
}  // namespace obc::compiler

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"
#include "tool_run.h"

namespace obc::cli {
namespace {

TEST(MathCommand, PrintsTheRewrittenExpression) {
  const ToolRun r = RunTool({"math", "a/b+x^{2}y"});
  EXPECT_EQ(r.code, kExitSuccess);
  EXPECT_EQ(r.out, "\\obcdiv0{a}{b}+x^{2}\\obc5 y\n");
  EXPECT_EQ(r.err, "");

  const ToolRun dashed = RunTool({"math", "--", "-x_{1}"});
  EXPECT_EQ(dashed.code, kExitSuccess);
  EXPECT_EQ(dashed.out, "-x1\\; \n");
}

TEST(MathCommand, RewritesEachLineOfStandardInputWithoutAnExpression) {
  const ToolRun r = RunTool({"math"}, "\\sqrt{x}\r\n\n\\not{\\!=}\n");
  EXPECT_EQ(r.code, kExitSuccess);
  EXPECT_EQ(r.out, "\\obcsqrt0{x}\n\n\\obcnot{=}\n");
}

TEST(MathCommand, MoreThanOneExpressionOrAnUnknownOptionIsAUsageError) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"math", "a", "/", "b"}, {"math", "--lists", "x"}}) {
    const ToolRun r = RunTool(args);
    EXPECT_EQ(r.code, kExitUsage);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("obc math: ")) << r.err;
  }
}

}  // namespace
}  // namespace obc::cli

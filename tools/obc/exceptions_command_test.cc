#include <gtest/gtest.h>

#include <string>

#include "testing/test_folder.h"
#include "tool_run.h"

namespace obc::cli {
namespace {

TEST(ExceptionsCommand, ManagesAListFromCreateToClear) {
  obc::testing::TestFolder folder;
  const std::string list = folder.Path("words.obk");
  const struct {
    std::vector<std::string> args;
    int code;
    std::string out;
  } steps[] = {
      {{"exceptions", "create", folder.path(), "words", "--description", "Words"}, 0, list + "\n"},
      {{"exceptions", "add", list, "--match", "and", "--cells", "p12346"}, 0, ""},
      {{"exceptions", "add", list, "--match", "ing", "--cells", "p346", "--syllable"}, 0, ""},
      {{"exceptions", "add", list, "--match", "and", "--cells", "p1 p", "--text", "a "}, 0, ""},
      {{"exceptions", "list", list},
       0,
       "Description: Words\ning\tp346\t+\tsyllable\nand\tp1 p\ta \tword\n"},
      {{"exceptions", "remove", list, "--match", "ing"}, 0, ""},
      {{"exceptions", "remove", list, "--match", "ing"}, 1, ""},
      {{"exceptions", "copy", list, folder.path(), "copy", "--description", "Copy"},
       0,
       folder.Path("copy.obk") + "\n"},
      {{"exceptions", "clear", list}, 0, ""},
      {{"exceptions", "list", list}, 0, "Description: Words\n"},
      {{"exceptions", "list", folder.Path("copy.obk")},
       0,
       "Description: Copy\nand\tp1 p\ta \tword\n"},
      {{"exceptions", "add", list, "--match", "x"}, 2, ""},
      {{"exceptions", "frob", list}, 2, ""},
      {{"exceptions", "list", folder.Path("missing.obk")}, 1, ""},
  };
  for (const auto& step : steps) {
    const ToolRun r = RunTool(step.args);
    EXPECT_EQ(r.code, step.code) << step.args[1] << ": " << r.err;
    EXPECT_EQ(r.out, step.out) << step.args[1];
  }
}

}  // namespace
}  // namespace obc::cli

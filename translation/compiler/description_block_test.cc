#include "compiler/description_block.h"

#include <gtest/gtest.h>

namespace obc::compiler {
namespace {

TEST(DescriptionBlock, TakesTheCommentLinesBetweenTwoSeparators) {
  struct Case {
    const char* name;
    std::string source;
    std::string description;
  } cases[] = {
      {"block", "-=====\n-Description: x\r\n-Date: 2024\n-=====\n-after\ncharset 1\n",
       "Description: x\nDate: 2024\n"},
      {"byte-order mark", "\xEF\xBB\xBF-=====\n-Author: me\n-=====\n", "Author: me\n"},
      {"ends at a line that is no comment", "-=====\n-a\n\n-b\n-=====\n", "a\n"},
      {"comments before the first separator are not part of it", "- heading\n-=====\n-a\n-=====\n",
       "a\n"},
      {"no separator", "-a\n-b\ncharset 1\n", ""},
      {"separator needs = at characters 3 to 6", "-x====\n-a\n-=====\n", "a\n"},
      {"a dash line is no separator", "-=====\n-a\n---------\n-b\n-=====\n", "a\n--------\nb\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadDescriptionBlock(c.source), c.description) << c.name;
}

TEST(DescriptionBlock, HoldsAtMost4090Bytes) {
  std::string source = "-=====\n";
  for (int i = 0; i < 100; ++i) source += "-" + std::string(99, 'x') + "\n";
  source += "-=====\n";
  const std::string description = ReadDescriptionBlock(source);
  EXPECT_EQ(description.size(), kDescriptionLimit);
  EXPECT_EQ(description.substr(0, 100), std::string(99, 'x') + "\n");
}

}  // namespace
}  // namespace obc::compiler

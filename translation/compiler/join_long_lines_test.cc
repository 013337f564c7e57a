/*
 * Checks both joining modes on whole texts, comparing complete outputs so that blanks, line ends
 * and marker lines all count.
 */
#include "compiler/join_long_lines.h"

#include <gtest/gtest.h>

namespace obc::compiler {
namespace {

TEST(JoinLongLines, JoinsContinuationsOntoTheLineBefore) {
  struct Case {
    const char* name;
    std::string_view in;
    std::string_view out;
  } cases[] = {
      {"blank from the plus, then the line's own", "a\n+ b\n", "a  b\n"},
      {"several", "list x = [\"1\",\n+\"2\",\n+\"3\"]\nnext\n",
       "list x = [\"1\", \"2\", \"3\"]\nnext\n"},
      {"CR LF line ends", "a\r\n+b\r\n", "a b\r\n"},
      {"an empty line before goes too", "a\n\n+b\n", "a b\n"},
      {"plus in the middle is text", "a + b\n", "a + b\n"},
      {"first line", "+a\n", " a\n"},
      {"markers stay", "<<m;0>\na\n+b\n<<m;2>\nc\n", "<<m;0>\na b\n<<m;2>\nc\n"},
  };
  // The case name is printed on failure, and the loop goes on to the remaining cases.
  for (const Case& c : cases) EXPECT_EQ(JoinLongLines(c.in), c.out) << c.name;
}

TEST(JoinLongLines, ReadsLinesOfUpTo16380Bytes) {
  // Longer than the limit, so the reader also skips this line's LF; Join adds one, which the
  // continuation then removes.
  const std::string long_line(20000, 'x');
  // The cut line keeps its first 16380 bytes and still takes the continuation.
  EXPECT_TRUE(JoinLongLines(long_line + "\n+y\n") == std::string(16380, 'x') + " y\n");
}

TEST(JoinContinuationsTight, ThePlusAndItsBlanksBecomeOneBlank) {
  // Blank, tab and blank after the plus are all dropped, leaving the one blank Join adds.
  EXPECT_EQ(JoinContinuationsTight("define X = \"a\n+ \t b\"\n"), "define X = \"a b\"\n");
}

}  // namespace
}  // namespace obc::compiler

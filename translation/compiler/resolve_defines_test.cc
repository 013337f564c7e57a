#include "compiler/resolve_defines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "compiler/compile_error_log.h"
#include "compiler/line_reader.h"
#include "compiler/position_marker.h"
#include "compiler/resolve_defines_reference.h"

namespace obc::compiler {
namespace {

using namespace define_lines;
using testing::SlowResolveDefines;
using testing::SlowResult;

SlowResult FastResolveDefines(std::string_view input) {
  ReportCompileError(0, nullptr, 0, nullptr);
  std::optional<std::string> text = ResolveDefines(input);
  return {std::move(text), CompileErrorLogText()};
}

void ExpectSameAsPasses(std::string_view source) {
  const SlowResult slow = SlowResolveDefines(source);
  const SlowResult fast = FastResolveDefines(source);
  EXPECT_EQ(fast.text.has_value(), slow.text.has_value()) << source;
  if (fast.text && slow.text) {
    EXPECT_EQ(*fast.text, *slow.text) << source;
  }
  EXPECT_EQ(fast.log, slow.log) << source;
}

std::string Marked(std::initializer_list<std::string_view> lines) {
  std::string text;
  int index = 0;
  for (std::string_view line : lines) {
    text += PositionMarker("m.txt", index++);
    text += line;
    text += '\n';
  }
  return text;
}

TEST(ResolveDefines, AppliesEachDefineBelowItsLine) {
  const std::string out = *ResolveDefines(
      "X before\n"
      "define X = 5\n"
      "\t  X  after  X;X\n"
      "define TAB = \"\\t\"\n"
      "TAB \"TAB\" TAB\n"
      "- a comment\n"
      "   \n"
      "list a = [TAB,\"x  y\"]\n");
  EXPECT_EQ(out,
            "X before\n"
            "5 after 5; 5\n"
            // Only the part before the first quote is normalised.
            "\"\\t\" \"TAB\"  \"\\t\"\n"
            "list a = [ \"\\t\",\"x  y\"]\n");
}

TEST(ResolveDefines, AValueUsesDefinesFromAboveAndAWordIsReplacedOnlyWhole) {
  EXPECT_EQ(*ResolveDefines("define A = 1\n"
                            "define B = A A2\n"
                            "B A_B\n"),
            "1 A2 A_B\n");
}

TEST(ResolveDefines, AValueNamingALaterDefineIsReplacedOnlyBelowThatDefine) {
  EXPECT_EQ(*ResolveDefines("define A = B\n"
                            "one A\n"
                            "define B = 2\n"
                            "two A\n"),
            "one B\n"
            "two 2\n");
}

TEST(ResolveDefines, ReportsErrorsWithTheirPosition) {
  struct Case {
    const char* name;
    std::string source;
    std::string log;
  } cases[] = {
      {"no equals sign", Marked({"a", "define X 5"}),
       "Error: 4. File: m.txt. Line: 1. Parse error\n"},
      {"name starting with a digit", Marked({"define 1X = 5"}),
       "Error: 4. File: m.txt. A defined constant must start with a letter (a - z or A - Z)\n"},
      {"empty name", Marked({"a", "define = 5"}),
       "Error: 4. File: m.txt. Line: 1. A defined constant must start with a letter (a - z or "
       "A - Z)\n"},
      {"two defines of a name", Marked({"define TAB = 1", "x", "define TAB = 2"}),
       "Error: 4. File: m.txt. Line: 2. Multiple defines of definition \"TAB\"\n"},
      // The pass of the first define meets the second define of its name
      // before the pass of the broken define below it runs.
      {"earlier pass first", Marked({"define A = 1", "define 9 = 2", "define A = 3"}),
       "Error: 4. File: m.txt. Line: 2. Multiple defines of definition \"A\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportCompileError(0, nullptr, 0, nullptr);
    EXPECT_FALSE(ResolveDefines(c.source).has_value());
    EXPECT_EQ(CompileErrorLogText(), c.log);
    ExpectSameAsPasses(c.source);
  }
}

TEST(ResolveDefines, ASecondRunKnowsTheNamesOfTheFirst) {
  DefinedNames defined;
  ASSERT_TRUE(ResolveDefines("define A = 1\ndefine B = 2\nA B\n", nullptr, &defined).has_value());
  EXPECT_EQ(defined, (DefinedNames{"A", "B"}));
  ReportCompileError(0, nullptr, 0, nullptr);
  EXPECT_TRUE(ResolveDefines("define C = 3\nC\n", nullptr, &defined).has_value());
  EXPECT_FALSE(ResolveDefines(Marked({"x", "define B = 4"}), nullptr, &defined).has_value());
  EXPECT_EQ(CompileErrorLogText(),
            "Error: 4. File: m.txt. Line: 1. Multiple defines of definition \"B\"\n");
}

TEST(ResolveDefines, MatchesOnePassPerDefineOnTrickyCases) {
  const std::string long_value(3000, 'v');
  const std::string cases[] = {
      // values naming later defines, chains, and defines used in defines
      "define A = B\ndefine B = C\ndefine C = 1\nA B C\n",
      "define C = 1\ndefine B = C\ndefine A = B\nA B C\n",
      "define A = B\nx A\ndefine B = A\ny A B\n",
      "define A = B C\ndefine C = A\nA\nC\n",
      // a define whose value makes a later line a define line, or stops one
      "define X = define\nX Y = 3\nY\n",
      "define define = nothing\ndefine Q = 1\nQ\n",
      // a define line whose name holds a define's name
      "define A = Q\ndefine B A = 1\nB Q\ndefine B Q = 2\n",
      // duplicates found by different passes
      "define A = 1\ndefine B = 2\ndefine B = 3\ndefine A = 4\n",
      "define A = X\ndefine B = A\ndefine X = 1\ndefine X = 2\n",
      // values with quotes and tabs, and normalising between passes
      "define Q = \"q\"\nQ  x\t\ty \"s\"\ndefine R = \t r\nQ R  \"R\" R\n",
      "define O = \"\nO X\ndefine X = 1\nX O X\n",
      "define E =\nE\nx E y\nE-x\n",
      "define M = -m\nM\n M x\n",
      // lines that grow past the line buffer between passes
      "define L = " + long_value + "\ndefine K = L L\nK\nL L L\n",
      // CR LF line ends and markers
      "<<a;0>\r\ndefine A = 1\r\n<<a;1>\r\nA\r\n",
      Marked({"define A = 1", "define A B = 2", "A B", "define 1 = 3"}),
      // a value that makes a line a position marker for the later passes
      "define X = <<f;9>\nX\ndefine Y = 1\ndefine 1 = 2\n",
      "define X = <<f;9>\nX\ndefine 1 = 2\n",
      "<<m;0>\ndefine X = <<f;9>\n<<m;1>\nX\n<<m;2>\ndefine Y = 1\n<<m;3>\ndefine Y = 2\n",
  };
  for (const std::string& source : cases) ExpectSameAsPasses(source);
}

// Random sources from a small vocabulary, so that names, defines and uses
// collide often.
TEST(ResolveDefines, MatchesOnePassPerDefineOnRandomSources) {
  std::mt19937 random(20240131);
  const char* const words[] = {"A", "B", "C", "define", "=", "\"A\"", "\"",   " ",      "\t",
                               "x", ";", "[", "-",      "1", "D E",   "\\\"", "<<f;1>", "<<m;"};
  for (int round = 0; round < 5000; ++round) {
    std::string source;
    const int lines = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < lines; ++i) {
      if (random() % 2 == 0) source += "define ";
      const int count = static_cast<int>(random() % 6);
      for (int k = 0; k < count; ++k) source += words[random() % std::size(words)];
      source += random() % 10 == 0 ? "\r\n" : "\n";
    }
    ExpectSameAsPasses(source);
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace obc::compiler

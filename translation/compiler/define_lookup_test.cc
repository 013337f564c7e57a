#include "compiler/define_lookup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "compiler/compile_error_log.h"
#include "obc64/obc64.h"
#include "testing/test_folder.h"

namespace obc::compiler {
namespace {

using obc::testing::TestFolder;

TEST(LookUpDefine, GivesTheNumberOfTheFirstMatchingDefine) {
  const std::string text =
      "<<m;0>\n"
      "  define\tUTF8_CHARSET        = 65001 \n"
      "define WINDOWS = 5\n"
      "define WIN = 1252\n"
      "define NEG -7\n"
      "define WIN = 9\n"
      "define TEXT = abc\n";
  EXPECT_EQ(LookUpDefine(text, "UTF8_CHARSET"), 65001);
  EXPECT_EQ(LookUpDefine(text, "WIN"), 1252);
  EXPECT_EQ(LookUpDefine(text, "NEG"), -7);
  // A longer name that begins with the one looked for is another define.
  EXPECT_EQ(LookUpDefine(text, "UTF8"), -1);
  EXPECT_EQ(LookUpDefine(text, "TEXT"), 0);
  EXPECT_EQ(LookUpDefine(text, "MISSING"), -1);
}

class GetDefinitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReportCompileError(0, nullptr, 0, nullptr);
    folder_.Write("lib/codes.txt", "define LATIN = 1252\n");
    source_ = folder_.Write("main.txt",
                            "library codes.txt\n"
                            "define CODE = LATIN\n"
                            "define ZERO = 0\n"
                            "define WORD = other\n"
                            "interface name = \"first \\\"a\\\"\"\n"
                            "interface name \"second\n"
                            "+ part\" \n"
                            "interface name = \"ends in \\\\\"\n"
                            "interface other = x\n");
    library_ = folder_.Path("lib/");
  }

  std::vector<std::string> Texts(const char* keyword, const char* name) {
    std::vector<std::string> values;
    char* block = reinterpret_cast<char*>(
        ObcGetDefinition(library_.c_str(), source_.c_str(), keyword, name, 0));
    if (block == nullptr) return values;
    for (const char* p = block; *p != '\0'; p += std::strlen(p) + 1) values.emplace_back(p);
    ObcFreeDefinition(block);
    return values;
  }

  intptr_t Number(const char* keyword, const char* name, int32_t mode) {
    return ObkGetDefinition(library_.c_str(), source_.c_str(), keyword, name, mode);
  }

  TestFolder folder_;
  std::string source_;
  std::string library_;
};

TEST_F(GetDefinitionTest, TextModeCollectsAllValuesWithoutTheirQuotes) {
  EXPECT_EQ(Texts("interface", "name"),
            (std::vector<std::string>{"first \\\"a\\\"", "second part", "ends in \\\\"}));
  EXPECT_EQ(Texts(nullptr, "interface other"), (std::vector<std::string>{"x"}));
  EXPECT_TRUE(Texts("interface", "missing").empty());
}

TEST_F(GetDefinitionTest, NumberModesReadNumbersAndDefines) {
  EXPECT_EQ(Number("define", "CODE", 1), 1252);  // through the define of an included file
  EXPECT_EQ(Number("define", "ZERO", 1), 0);
  EXPECT_EQ(Number("define", "LATIN", 2), 1252);
  EXPECT_EQ(Number("define", "WORD", 1), -1);
  EXPECT_EQ(Number("define", "WORD", 2), 0);
  EXPECT_EQ(Number("define", "MISSING", 1), -1);
}

TEST_F(GetDefinitionTest, ASourceThatCannotBeReadGivesZero) {
  EXPECT_EQ(
      ObcGetDefinition(library_.c_str(), folder_.Path("none.txt").c_str(), "define", "CODE", 1), 0);
  EXPECT_EQ(ObcGetDefinition(library_.c_str(), nullptr, "define", "CODE", 0), 0);
}

TEST(WithoutQuotes, DropsOnePairUnlessTheClosingQuoteIsEscaped) {
  EXPECT_EQ(WithoutQuotes("\"a\""), "a");
  EXPECT_EQ(WithoutQuotes("\"a\\\""), "a\\\"");
  EXPECT_EQ(WithoutQuotes("\"a\\\\\""), "a\\\\");
  EXPECT_EQ(WithoutQuotes("\"open"), "open");
  EXPECT_EQ(WithoutQuotes("plain\""), "plain\"");
}

}  // namespace
}  // namespace obc::compiler

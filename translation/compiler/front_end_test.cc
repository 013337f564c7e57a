// The text stages one after the other on a small source with an included
// file and a library file, as the compile runs them: every intermediate form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>
#include <sstream>

#include "compiler/compile_error_log.h"
#include "compiler/description_block.h"
#include "compiler/extract_tokens.h"
#include "compiler/include_files.h"
#include "compiler/join_long_lines.h"
#include "compiler/replace_strings.h"
#include "compiler/resolve_defines.h"
#include "compiler/string_table.h"

namespace obc::compiler {
namespace {

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

TEST(FrontEnd, EveryIntermediateFormOfASmallSource) {
  const char* root = std::getenv("OBC_TEST_DATA");
  ASSERT_NE(root, nullptr);
  const std::string data = std::string(root) + "/translation/compiler/testdata/";
  const std::string main_path = data + "front_end_main.txt";
  std::ifstream in(main_path, std::ios::binary);
  std::stringstream source;
  source << in.rdbuf();
  ReportCompileError(0, nullptr, 0, nullptr);

  EXPECT_EQ(ReadDescriptionBlock(source.str()), "Description: Test rules\nDate: 2024-01-31\n");

  IncludedFiles records;
  IncludeContext context;
  context.source_folder = data;
  context.library_folder = data + "lib/";
  context.records = &records;
  const std::optional<std::string> included = IncludeFiles(source.str(), main_path, context);
  ASSERT_TRUE(included.has_value());
  EXPECT_EQ(Replace(*included, data, "DATA/"),
            "-=========================================\n"
            "-Description: Test rules\n"
            "-Date: 2024-01-31\n"
            "-=========================================\n"
            "<<DATA/front_end_defs.txt;0>\n"
            "define UTF8_CHARSET = 65001\n"
            "<<DATA/front_end_defs.txt;1>\n"
            "define BRL_NEWLINE\t= p7 p17\n"
            "<<DATA/lib/front_end_library.txt;0>\n"
            "define UNUSED = 1\n"
            "<<DATA/front_end_main.txt;6>\n"
            "charset = UTF8_CHARSET\n"
            "- Lists\n"
            "<<DATA/front_end_main.txt;8>\n"
            "list letters = [\"a\", \"b\",\n"
            "+ \"c\"]\n"
            "<<DATA/front_end_main.txt;10>\n"
            "listrule pm = letters:1#\n"
            "<<DATA/front_end_main.txt;11>\n"
            "< ; \"a\" ; ; p1 >\n"
            "<<DATA/front_end_main.txt;12>\n"
            "< ; \"\\h41\\d066\\\"\" ; ; BRL_NEWLINE >\n");
  ASSERT_EQ(records.included.size(), 2u);
  EXPECT_EQ(records.included[1].path, data + "lib/front_end_library.txt");
  EXPECT_EQ(records.included[1].info.size, 18u);

  const std::string joined = JoinLongLines(*included);
  EXPECT_NE(joined.find("list letters = [\"a\", \"b\",  \"c\"]\n<<"), std::string::npos);

  const std::optional<std::string> defined = ResolveDefines(joined);
  ASSERT_TRUE(defined.has_value());
  EXPECT_EQ(Replace(*defined, data, "DATA/"),
            "<<DATA/front_end_defs.txt;0>\n"
            "<<DATA/front_end_defs.txt;1>\n"
            "<<DATA/lib/front_end_library.txt;0>\n"
            "<<DATA/front_end_main.txt;6>\n"
            "charset = 65001\n"
            "<<DATA/front_end_main.txt;8>\n"
            "list letters = [\"a\", \"b\",  \"c\"]\n"
            "<<DATA/front_end_main.txt;10>\n"
            "listrule pm = letters:1#\n"
            "<<DATA/front_end_main.txt;11>\n"
            "< ; \"a\" ; ; p1 >\n"
            "<<DATA/front_end_main.txt;12>\n"
            // The value keeps its leading blank: it lands after the line's
            // first quote, where blanks are not shrunk.
            "< ; \"\\h41\\d066\\\"\" ; ;  p7 p17 >\n");

  const std::optional<StringTable> strings = BuildStringTable(*defined);
  ASSERT_TRUE(strings.has_value());
  EXPECT_EQ(strings->Block(),
            std::string("\x06\0\0\0"
                        "\x1C\0\0\0\x1E\0\0\0\x20\0\0\0\x22\0\0\0\x24\0\0\0\x26\0\0\0"
                        "3\0a\0b\0c\0a\0AB\"\0",
                        42));

  std::vector<ListName> lists;
  const std::optional<std::string> replaced = ReplaceStrings(*defined, &lists);
  ASSERT_TRUE(replaced.has_value());
  EXPECT_NE(replaced->find("\nlist letters = [_string(00001), _string(00002),  _string(00003)]\n"),
            std::string::npos);
  EXPECT_NE(replaced->find("\n< ; _string(00005) ; ;  p7 p17 >\n"), std::string::npos);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].name, "letters");
  EXPECT_EQ(lists[0].first_string, 1);

  SymbolTable symbols;
  const std::optional<std::string> tokens = ExtractTokens(*replaced, *strings, &symbols);
  ASSERT_TRUE(tokens.has_value());
  EXPECT_EQ(Replace(*tokens, data + "front_end_main.txt", "M"),
            "_reserv(00010) {charset} [M;6,0]\n"
            "_number(65001) {65001} [M;6,10]\n"
            "_reserv(00011) {list} [M;8,0]\n"
            "_identi(00045) {letters} [M;8,5]\n"
            "_reserv(00004) {[} [M;8,15]\n"
            "_string(00001) {a} [M;8,15]\n"
            "_string(00002) {b} [M;8,32]\n"
            "_string(00003) {c} [M;8,49]\n"
            "_reserv(00005) {]} [M;8,49]\n"
            "_reserv(00013) {listrule} [M;10,0]\n"
            "_identi(00046) {pm} [M;10,9]\n"
            "_identi(00045) {letters} [M;10,14]\n"
            "_reserv(00006) {:} [M;10,14]\n"
            "_number(00001) {1} [M;10,14]\n"
            "_reserv(00015) {#} [M;10,14]\n"
            "_reserv(00000) {<} [M;11,0]\n"
            "_reserv(00002) {;} [M;11,2]\n"
            "_string(00004) {a} [M;11,4]\n"
            "_reserv(00002) {;} [M;11,19]\n"
            "_reserv(00002) {;} [M;11,21]\n"
            "_braill(00001) {p1} [M;11,23]\n"
            "_reserv(00001) {>} [M;11,26]\n"
            "_reserv(00000) {<} [M;12,0]\n"
            "_reserv(00002) {;} [M;12,2]\n"
            "_string(00005) {AB\"} [M;12,4]\n"
            "_reserv(00002) {;} [M;12,19]\n"
            "_reserv(00002) {;} [M;12,21]\n"
            "_braill(00064) {p7} [M;12,24]\n"
            "_braill(00065) {p17} [M;12,27]\n"
            "_reserv(00001) {>} [M;12,31]\n");
  EXPECT_EQ(CompileErrorLogText(), "");
}

}  // namespace
}  // namespace obc::compiler

namespace obc::compiler {
namespace {

// Runs out of memory at the second line a stage reads.
class MemoryRunsOut : public StageProgress {
 public:
  bool LineRead(std::size_t) override {
    if (++lines_ == 2) throw std::bad_alloc();
    return true;
  }

 private:
  int lines_ = 0;
};

TEST(FrontEnd, AFailedAllocationEndsAStageWithItsError) {
  const std::string text = "<<m.txt;4>\nlist a = [\"x\"]\n<<m.txt;5>\nb\n";
  struct Case {
    const char* stage;
    std::function<bool(StageProgress*)> run;
    std::string log;
  } cases[] = {
      {"inclusion",
       [&](StageProgress* progress) {
         IncludeContext context;
         context.progress = progress;
         return IncludeFiles(text, "m.txt", context).has_value();
       },
       "Error: 21. File: m.txt. Can not allocate internally used memory for included files\n"},
      {"defines",
       [&](StageProgress* progress) { return ResolveDefines(text, progress).has_value(); },
       "Error: 3. File: m.txt. Line: 4. Can not allocate internally used memory for the defines\n"},
      {"string replacement",
       [&](StageProgress* progress) { return ReplaceStrings(text, nullptr, progress).has_value(); },
       "Error: 5. File: m.txt. Line: 4. Can not allocate internally used memory\n"},
  };
  for (const Case& c : cases) {
    ReportCompileError(0, nullptr, 0, nullptr);
    MemoryRunsOut progress;
    EXPECT_FALSE(c.run(&progress)) << c.stage;
    EXPECT_EQ(CompileErrorLogText(), c.log) << c.stage;
  }
}

}  // namespace
}  // namespace obc::compiler

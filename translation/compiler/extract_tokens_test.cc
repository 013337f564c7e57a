#include "compiler/extract_tokens.h"

#include <gtest/gtest.h>

namespace obc::compiler {
namespace {

TEST(SymbolTable, StartsWithTheReservedEntriesInOrder) {
  const SymbolTable table;
  ASSERT_EQ(table.size(), 45u);
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table.at(i).id, -static_cast<int32_t>(i + 1));
    EXPECT_EQ(table.at(i).first, 0);
  }
  EXPECT_EQ(table.at(0).name, "<");
  EXPECT_EQ(table.at(9).name, "*!");
  EXPECT_EQ(table.at(18).name, "brailletable");
  EXPECT_EQ(table.at(27).name, "%LTR");
  EXPECT_EQ(table.at(34).name, "%RL");
  EXPECT_EQ(table.at(44).name, "<<");
}

TEST(SymbolTable, AddsIdentifiersOnceInTheOrderMet) {
  SymbolTable table;
  EXPECT_EQ(table.AddIdentifier("pm_list"), 45);
  EXPECT_EQ(table.AddIdentifier("a"), 46);
  EXPECT_EQ(table.AddIdentifier("pm_list"), 45);
  EXPECT_EQ(table.at(46).id, 0);
  EXPECT_EQ(table.FindReserved("a"), -1);
  EXPECT_EQ(table.FindReserved("list"), 11);
  EXPECT_EQ(table.Find("List"), -1);  // exact comparison
}

TEST(BrailleSymbol, DotsSetBits) {
  EXPECT_EQ(BrailleSymbolValue("p"), 0);
  EXPECT_EQ(BrailleSymbolValue("p123456"), 63);
  EXPECT_EQ(BrailleSymbolValue("p12345678"), 255);
  EXPECT_EQ(BrailleSymbolValue("p132"), 7);  // a wrong order is the syntax check's to report
  EXPECT_EQ(BrailleSymbolValue("p9"), -1);
  EXPECT_EQ(BrailleSymbolValue("pm_list"), -1);
  EXPECT_EQ(BrailleSymbolValue("P1"), -1);
}

StringTable Strings() {
  StringTable strings;
  strings.Add("1");
  strings.Add(
      "a\x01\x1b"
      "b");
  return strings;
}

TEST(ExtractTokens, WritesOneLinePerToken) {
  SymbolTable symbols;
  const std::string out = *ExtractTokens(
      "<<m.txt;3>\n"
      "list pm_list = [_string(00001)]\n"
      "- a comment\n"
      "\n"
      "<<m.txt;4>\n"
      "listrule pm = pm_list:1#\r\n"
      "<<m.txt;5>\n"
      "<{pm_list};@1;;p132 p 12 %LTR*!>\n",
      Strings(), &symbols);
  EXPECT_EQ(out,
            "_reserv(00011) {list} [m.txt;3,0]\n"
            "_identi(00045) {pm_list} [m.txt;3,5]\n"
            "_reserv(00004) {[} [m.txt;3,15]\n"
            "_string(00001) {a\xFF\x1b"
            "b} [m.txt;3,15]\n"
            "_reserv(00005) {]} [m.txt;3,15]\n"
            "_reserv(00013) {listrule} [m.txt;4,0]\n"
            "_identi(00046) {pm} [m.txt;4,9]\n"
            "_identi(00045) {pm_list} [m.txt;4,14]\n"
            "_reserv(00006) {:} [m.txt;4,14]\n"
            // "1#" splits at "#": the count is a plain number
            "_number(00001) {1} [m.txt;4,14]\n"
            "_reserv(00015) {#} [m.txt;4,14]\n"
            "_reserv(00000) {<} [m.txt;5,0]\n"
            "_reserv(00020) {{} [m.txt;5,0]\n"
            "_identi(00045) {pm_list} [m.txt;5,0]\n"
            "_reserv(00021) {}} [m.txt;5,0]\n"
            "_reserv(00002) {;} [m.txt;5,0]\n"
            "_reserv(00022) {@} [m.txt;5,0]\n"
            "_number(00001) {1} [m.txt;5,0]\n"
            "_reserv(00002) {;} [m.txt;5,0]\n"
            "_reserv(00002) {;} [m.txt;5,0]\n"
            "_braill(00007) {p132} [m.txt;5,0]\n"
            "_braill(00000) {p} [m.txt;5,20]\n"
            "_number(00012) {12} [m.txt;5,22]\n"
            "ERROR: %LTR*! is not an allowed token (5) [m.txt;5,25]\n"
            "_reserv(00001) {>} [m.txt;5,25]\n");
  EXPECT_EQ(symbols.size(), 47u);
}

TEST(ExtractTokens, CountWithListRuleMark) {
  struct Case {
    std::string_view line;
    std::string_view tokens;
  } cases[] = {
      {"l:2*", "_number(00002) {2} [f;0,0]\n_reserv(00007) {*} [f;0,0]\n"},
      {"l:3*!", "_number(00003) {3} [f;0,0]\n_reserv(00009) {*!} [f;0,0]\n"},
      {"l:1!", "_number(00001) {1} [f;0,0]\n_reserv(00008) {!} [f;0,0]\n"},
      {"l:2x", "ERROR: 2x is not an allowed token (1) [f;0,0]\n"},
      {"l:_*", "ERROR: _* is not an allowed token (2) [f;0,0]\n"},
      {"l:2!*", "ERROR: 2!* is not an allowed token (3) [f;0,0]\n"},
      {"l:2x*", "ERROR: 2x* is not an allowed token (4) [f;0,0]\n"},
      {"l _*", "ERROR: _* is not an allowed token (5) [f;0,2]\n"},
  };
  for (const Case& c : cases) {
    SymbolTable symbols;
    const std::string out =
        *ExtractTokens("<<f;0>\n" + std::string(c.line) + "\n", StringTable(), &symbols);
    // Drop the "l" (and ":") lines in front.
    std::string rest = out.substr(out.find('\n') + 1);
    if (c.line.find(':') != std::string_view::npos) rest = rest.substr(rest.find('\n') + 1);
    EXPECT_EQ(rest, c.tokens) << c.line;
  }
}

TEST(ExtractTokens, SkipsAByteOrderMarkAtTheStartOnly) {
  SymbolTable symbols;
  EXPECT_EQ(*ExtractTokens("<<f;0>\n\xEF\xBB\xBF charset 1\n<<f;1>\n\xEF\xBB\xBFx\n", StringTable(),
                           &symbols),
            "_reserv(00010) {charset} [f;0,4]\n"
            "_number(00001) {1} [f;0,12]\n"
            "ERROR: \xEF\xBB\xBFx is not an allowed token (5) [f;1,0]\n");
}

TEST(ExtractTokens, AStringWordOutsideTheTableIsNoToken) {
  SymbolTable symbols;
  EXPECT_EQ(*ExtractTokens("<<f;0>\n_string(00002)\n", Strings(), &symbols),
            "ERROR: _string is not an allowed token (5) [f;0,0]\n"
            "_reserv(00023) {(} [f;0,0]\n"
            "_number(00002) {00002} [f;0,0]\n"
            "_reserv(00024) {)} [f;0,0]\n");
}

class StopAfter : public StageProgress {
 public:
  explicit StopAfter(int lines) : left_(lines) {}
  bool LineRead(std::size_t) override { return left_-- > 0; }

 private:
  int left_;
};

TEST(ExtractTokens, StopsWhenTheProgressSaysSo) {
  SymbolTable symbols;
  StopAfter go_on(100);
  EXPECT_TRUE(ExtractTokens("a\nb\n", StringTable(), &symbols, &go_on).has_value());
  StopAfter stop(1);
  EXPECT_FALSE(ExtractTokens("a\nb\n", StringTable(), &symbols, &stop).has_value());
}

TEST(ParseTokenLine, ReadsBackEveryForm) {
  SymbolTable symbols;
  const std::string stream =
      *ExtractTokens("<<dir;x/m.txt;7>\nlist a = [_string(00000)] p12 9 ?? l:2* 4294967295\n",
                     Strings(), &symbols);
  std::vector<Token> tokens;
  std::size_t at = 0;
  while (at < stream.size()) {
    const std::size_t end = stream.find('\n', at);
    Token token;
    ASSERT_TRUE(ParseTokenLine(stream.substr(at, end - at + 1), &token)) << stream.substr(at);
    tokens.push_back(token);
    at = end + 1;
  }
  ASSERT_EQ(tokens.size(), 13u);
  EXPECT_EQ(tokens[0].kind, TokenKind::kReserved);
  EXPECT_EQ(tokens[0].value, 11);
  EXPECT_EQ(tokens[0].position.file, "dir;x/m.txt");
  EXPECT_EQ(tokens[0].position.line, 7);
  EXPECT_EQ(tokens[1].kind, TokenKind::kIdentifier);
  EXPECT_EQ(tokens[1].column, 5);
  EXPECT_EQ(tokens[3].kind, TokenKind::kString);
  EXPECT_EQ(tokens[3].value, 0);
  EXPECT_EQ(tokens[3].text, "1");
  EXPECT_EQ(tokens[5].kind, TokenKind::kBraille);
  EXPECT_EQ(tokens[5].value, 3);
  EXPECT_EQ(tokens[6].kind, TokenKind::kNumber);
  EXPECT_EQ(tokens[6].value, 9);
  EXPECT_EQ(tokens[7].kind, TokenKind::kError);
  EXPECT_EQ(tokens[7].value, 5);
  EXPECT_EQ(tokens[7].text, "??");
  EXPECT_EQ(tokens[11].kind, TokenKind::kReserved);
  EXPECT_EQ(tokens[11].text, "*");
  // A number beyond 32 bits keeps its low bits.
  EXPECT_EQ(tokens[12].kind, TokenKind::kNumber);
  EXPECT_EQ(tokens[12].value, -1);
  EXPECT_EQ(tokens[12].text, "4294967295");

  Token token;
  EXPECT_FALSE(ParseTokenLine("list a\n", &token));
  EXPECT_FALSE(ParseTokenLine("_reserv(x) {a} [f;0,0]\n", &token));
}

TEST(ParseTokenLine, FileNamesMayHoldTheDelimitersOfTheLine) {
  // An include line's name becomes the file of its lines' tokens.
  const struct {
    const char* line;
    TokenKind kind;
    const char* text;
    const char* file;
  } cases[] = {
      {"ERROR: \x04tate is not an allowed token (5) [t end_list = [\"/b.txt;0,0]\n",
       TokenKind::kError, "\x04tate", "t end_list = [\"/b.txt"},
      {"_identi(00046) {abc} [a} [b;c,d.txt;3,4]\n", TokenKind::kIdentifier, "abc",
       "a} [b;c,d.txt"},
      {"_string(00002) {x} [y} [z.txt;1,2]\n", TokenKind::kString, "x} [y", "z.txt"},
  };
  for (const auto& c : cases) {
    Token token;
    ASSERT_TRUE(ParseTokenLine(c.line, &token)) << c.line;
    EXPECT_EQ(token.kind, c.kind);
    EXPECT_EQ(token.text, c.text);
    EXPECT_EQ(token.position.file, c.file);
  }
}

}  // namespace
}  // namespace obc::compiler

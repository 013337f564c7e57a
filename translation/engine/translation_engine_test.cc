#include "engine/translation_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/prepared_table.h"
#include "platform/capturing_message_host.h"
#include "platform/modules.h"
#include "platform/paths.h"
#include "testing/compiled_table.h"
#include "testing/table_builder.h"

namespace obc {
namespace {

using Handle = OwnedHandle;

// Every character no rule covers keeps its text (default character 27).
constexpr const char* kKeepOthers = "default \"\\d027\"\n";

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { State().options_word = 0; }

  // `rules` compiled as a single-byte table with the North American code
  // table (a = p1, b = p12...).
  Handle Load(std::string_view rules, uint32_t flags = kLoadRuleFile) {
    return LoadSource("charset 0\nbrailletable 1\n" + std::string(rules), flags);
  }
  Handle LoadSource(std::string_view source, uint32_t flags = kLoadRuleFile) {
    return tables_.Load(source, flags);
  }
  void AddTo(TranslationHandle* h, std::string_view rules) {
    const std::string path = tables_.Compile("list" + std::to_string(count_++),
                                             "charset 0\nbrailletable 1\n" + std::string(rules));
    ASSERT_EQ(LoadTable(h, path.c_str(), nullptr, kLoadExceptionList), h);
  }
  struct Out {
    std::string text, cells;
  };
  static Out Translate(TranslationHandle* h, std::string_view line, bool line_flag = true) {
    Out out;
    EXPECT_TRUE(TranslateLine({h, line, &out.text, 4096, &out.cells, 4096, line_flag}));
    return out;
  }

  testing::CompiledTables tables_;
  int count_ = 0;
};

TEST_F(EngineTest, ExceptionListWinsOverMainTable) {
  Handle h = Load("< ; \"the\" ; ; p2345 ; \"T\" >\n");
  ASSERT_NE(h, nullptr);
  AddTo(h.get(), "< ; \"the\" ; ; p2345 p125 p15 ; \"THE\" >\n");
  const Out out = Translate(h.get(), "the");
  EXPECT_EQ(out.text, "THE");
  EXPECT_EQ(out.cells, "\x1e\x13\x11");
}

TEST_F(EngineTest, FirstRuleInBucketOrderWinsOverALongerLaterMatch) {
  Handle h = Load(
      "< ; \"a\" ; ; p1 ; \"1\" >\n"
      "< ; \"ab\" ; ; p12 ; \"2\" >\n"
      "< ; \"b\" ; ; p123 ; \"3\" >\n");
  EXPECT_EQ(Translate(h.get(), "ab").text, "13");
}

TEST_F(EngineTest, UnmatchedCharactersFollowTheDefaultCharacter) {
  struct Case {
    const char* declaration;
    std::string input, text, cells;
  };
  const Case cases[] = {
      {"", "x", "", ""},
      {"", "\n", "\n", "\x40\x41"},
      {"", "\f", "\f", "\x40\x42"},
      {kKeepOthers, "a", "a", "\x01"},
      {kKeepOthers, "A", "A", std::string(1, '\0')},  // no cell for upper case
      {"default \"b\"\n", "x", "b", "\x03"},
      {"default \"Z\"\n", "x", " ", std::string(1, '\0')},
      {"default p123456\n", "x", "=", "\x3f"},
      {"default p8\n", "x", " ", std::string(1, '\0')},
  };
  for (const Case& c : cases) {
    Handle h = Load(c.declaration);
    ASSERT_NE(h, nullptr) << c.declaration;
    const Out out = Translate(h.get(), c.input);
    EXPECT_EQ(out.text, c.text) << c.declaration << " " << c.input;
    EXPECT_EQ(out.cells, c.cells) << c.declaration << " " << c.input;
  }
}

TEST_F(EngineTest, TranslatingItsOwnOutputFallsBackToTheMatchedText) {
  Handle h = Load(
      "< ; \"a\" ; ; & \"xab\" >\n"
      "< ; \"b\" ; ; p13 ; \"k\" >\n");
  // Outer "a" translates "xab": the inner "a" is the same rule and keeps its
  // text "a" with its cell; x has no rule and disappears.
  const Out out = Translate(h.get(), "a");
  EXPECT_EQ(out.text, "ak");
  EXPECT_EQ(out.cells, "\x01\x05");
}

TEST_F(EngineTest, AnchorsInRightContexts) {
  struct Case {
    std::string anchor, input, text;
    bool line_flag;
  };
  const std::string end_of_paragraph = "\\d027\\d002", end_of_text = "\\d027\\d003";
  const Case cases[] = {
      {end_of_paragraph, "a\n", "P\n", true},
      {end_of_paragraph, "a", "a", true},
      {end_of_paragraph, "a\n\n", "a\n\n", true},
      {end_of_paragraph, "a\nb", "a\nb", true},
      {end_of_text, "a", "P", true},
      {end_of_text, "ab", "ab", true},
  };
  for (const Case& c : cases) {
    Handle h = Load(kKeepOthers + ("< ; \"a\" ; \"" + c.anchor + "\" ; p1234 ; \"P\" >\n"));
    EXPECT_EQ(Translate(h.get(), c.input, c.line_flag).text, c.text) << c.input;
  }
}

TEST_F(EngineTest, EmptyLineAnchorCountsPrecedingEmptyLines) {
  Handle h = Load(std::string(kKeepOthers) +
                  "< \"\\d027\\d017\" ; \"a\" ; ; p15 ; \"E\" >\n");  // EMPTYLINE1
  EXPECT_EQ(Translate(h.get(), "a").text, "a");
  Translate(h.get(), "");
  EXPECT_EQ(Translate(h.get(), "a").text, "a");  // one empty line is not enough
  Translate(h.get(), "");
  Translate(h.get(), "\n");
  EXPECT_EQ(Translate(h.get(), "a", false).text, "a");  // needs the line flag
  Translate(h.get(), "");
  Translate(h.get(), "");
  EXPECT_EQ(Translate(h.get(), "a").text, "E");
  EXPECT_EQ(Translate(h.get(), "a").text, "a");  // the count starts again
}

TEST_F(EngineTest, ListRuleMarks) {
  struct Case {
    const char* repetition;  // after the list's name in the list rule
    std::string input, text;
  };
  const Case cases[] = {
      {"3!", "aaa", "L"},  {"3!", "aab", "aab"}, {"3#", "aab", "L"},   {"3#", "ab", "ab"},
      {"2*", "abab", "L"}, {"2*", "a", "a"},     {"2*!", "aab", "Lb"}, {"2*!", "ab", "ab"},
      {"0", "b", "L"},     {"1", "ca", "cL"},
  };
  for (const Case& c : cases) {
    Handle h = Load(kKeepOthers + ("list ab = [\"a\", \"b\"]\nlistrule l = ab:" +
                                   std::string(c.repetition) + "\n< ; l ; ; p123 ; \"L\" >\n"));
    ASSERT_NE(h, nullptr) << c.repetition;
    EXPECT_EQ(Translate(h.get(), c.input).text, c.text) << c.repetition << " " << c.input;
  }
}

// List rules in contexts: forwards an alternative is found by its first
// byte, backwards by its last; empty alternatives and anchors read none.
TEST_F(EngineTest, ListRuleContextsOnBothSides) {
  struct Case {
    std::string alternatives;
    bool left;
    std::string input, text;
  };
  const std::string end_of_text = "\"\\d027\\d003\"", start_of_paragraph = "\"\\d027\\d001\"";
  const Case cases[] = {
      {"\"x\", \"yz\"", false, "ayz", "Pyz"},
      {"\"x\", \"yz\"", false, "ay", "ay"},
      {"\"x\", \"yz\"", false, "a", "a"},
      {"\"x\", " + end_of_text, false, "a", "P"},
      {"\"x\", " + end_of_text, false, "ab", "ab"},
      {"\"\", \"x\"", false, "ab", "Pb"},
      {"\"x\", \"zy\"", true, "zya", "zyP"},
      {"\"x\", \"zy\"", true, "yza", "yza"},
      {"\"x\", \"zy\"", true, "a", "a"},
      {"\"x\", " + start_of_paragraph, true, "a", "P"},
      {"\"x\", " + start_of_paragraph, true, "ba", "ba"},
      // Alternatives of one byte beside longer ones standing on the same
      // byte, or on the same first byte of a character.
      {"\"x\", \"zy\"", true, "ya", "ya"},
      {"\"x\", \"é\"", false, "ax", "Px"},
      {"\"x\", \"é\"", false, "aé", "Pé"},
      {"\"x\", \"é\"", false, "aè", "aè"},
      {"\"x\", \"é\"", true, "éa", "éP"},
  };
  for (const Case& c : cases) {
    const std::string rule =
        c.left ? "< l ; \"a\" ; ; p1234 ; \"P\" >\n" : "< ; \"a\" ; l ; p1234 ; \"P\" >\n";
    Handle h = Load(kKeepOthers + ("list alternatives = [" + c.alternatives +
                                   "]\nlistrule l = alternatives:1\n" + rule));
    ASSERT_NE(h, nullptr) << c.alternatives;
    EXPECT_EQ(Translate(h.get(), c.input).text, c.text) << c.left << " " << c.input;
  }
}

// A context of two list rules: punctuation that may occur no time, read
// first, then a blank or two dashes, on either side of the match. Where the
// punctuation list holds the blank too, it takes the blank.
TEST_F(EngineTest, ContextsOfAnOptionalListAndThenAnother) {
  struct Case {
    const char* punctuation;  // the punctuation list rule's count and mark
    const char* more;         // further alternatives of the punctuation
    std::string input, text;
  };
  const Case cases[] = {
      {"0*", "", " a ", " P "},       {"0*", "", "(a)", "(a)"},
      {"0*", "", " (a) ", " (P) "},   {"0*", "", "-a-", "-a-"},
      {"0*", "", "--a--", "--P--"},   {"0*", "", " ((a)) ", " ((P)) "},
      {"0*", "", "x a x", "x P x"},   {"1", "", " a ", " a "},
      {"1", "", " (a) ", " (P) "},    {"0*", ", \" \"", " a ", " a "},
      {"0*", ", \" \"", "-- a --", "-- P --"},
  };
  for (const Case& c : cases) {
    const std::string more = c.more;
    Handle h = Load(kKeepOthers + ("list opening = [\"(\", \"«\"" + more +
                                   "]\nlistrule open = opening:" + c.punctuation +
                                   "\nlist closing = [\")\", \"»\"" + more +
                                   "]\nlistrule close = closing:" + c.punctuation +
                                   "\nlist gaps = [\" \", \"--\"]\nlistrule gap = gaps:1\n"
                                   "< gap open ; \"a\" ; close gap ; p1234 ; \"P\" >\n"));
    ASSERT_NE(h, nullptr) << c.punctuation;
    EXPECT_EQ(Translate(h.get(), c.input).text, c.text)
        << c.punctuation << c.more << " '" << c.input << "'";
  }
}

// A right context of one list rule of one-byte alternatives, with each
// count and mark: where it must read more than the byte after the match,
// the byte alone does not decide it.
TEST_F(EngineTest, ListRuleContextMarksAndCounts) {
  struct Case {
    int32_t count;
    uint32_t mark;
    std::string input, text;
  };
  const Case cases[] = {
      {1, 0, "ax", "Px"},
      {1, 0, "a", "a"},
      {0, 0, "a", "P"},
      {2, format::kMarkExactly, "axy", "Pxy"},
      {2, format::kMarkExactly, "ax", "ax"},
      {1, format::kMarkAtLeast, "axx", "Pxx"},
      {1, format::kMarkAtLeast, "a", "a"},
      {0, format::kMarkAtLeast, "a", "P"},
      {2, format::kMarkAtLeast, "ax", "ax"},
      {2, format::kMarkExactlySame, "axx", "Pxx"},
      {2, format::kMarkExactlySame, "axy", "axy"},
      {1, format::kMarkExactlySame, "ay", "Py"},
      {1, format::kMarkAtLeastSame, "ayx", "Pyx"},
      {2, format::kMarkAtLeastSame, "ayx", "ayx"},
  };
  const char* const marks[] = {"", "#", "*", "!", "*!"};
  for (const Case& c : cases) {
    Handle h =
        Load(kKeepOthers + ("list xy = [\"x\", \"y\"]\nlistrule l = xy:" + std::to_string(c.count) +
                            marks[c.mark] + "\n< ; \"a\" ; l ; p1234 ; \"P\" >\n"));
    ASSERT_NE(h, nullptr) << c.count << " " << c.mark;
    EXPECT_EQ(Translate(h.get(), c.input).text, c.text)
        << c.count << " " << c.mark << " " << c.input;
  }
}

TEST_F(EngineTest, ContextsOpeningWithARunOfOneByteAlternatives) {
  // A run of blanks (as often as they occur, or at least once) and then a
  // string, on either side: what follows the run decides, also at the
  // edges of the input.
  struct Case {
    const char* mark;  // the run's count and mark
    std::string input, text;
  };
  const Case cases[] = {
      {"0*", "a>", "P>"},   {"0*", "a  >", "P  >"},   {"0*", "a  x", "a  x"},
      {"0*", "a  ", "a  "}, {"0*", "a", "a"},         {"1*", "a>", "a>"},
      {"1*", "a >", "P >"}, {"1*", "a  >>", "P  >>"}, {"0*", "<  b", "<  B"},
      {"0*", "<b", "<B"},   {"0*", "x  b", "x  b"},   {"0*", "  b", "  b"},
      {"1*", "<b", "<b"},   {"1*", "< b", "< B"},     {"0*", "< ,b", "< ,b"},
  };
  for (const Case& c : cases) {
    Handle h = Load(kKeepOthers + ("list sp = [\" \"]\nlistrule run = sp:" + std::string(c.mark) +
                                   "\n< ; \"a\" ; run \">\" ; p1234 ; \"P\" >\n"
                                   "< \"<\" run ; \"b\" ; ; p12 ; \"B\" >\n"));
    ASSERT_NE(h, nullptr) << c.mark;
    EXPECT_EQ(Translate(h.get(), c.input).text, c.text) << c.mark << " '" << c.input << "'";
  }
}

TEST_F(EngineTest, CaptureAndParameterReference) {
  // x CAPTURE(list of letters) y  -> output the capture; the capture must
  // follow later on the line: "=" then the captured text.
  Handle h = Load(std::string(kKeepOthers) +
                  "list abc = [\"a\", \"b\", \"c\"]\n"
                  "listrule letters = abc:1*\n"
                  "< ; \"x\" { letters } \"y\" ; ; @1 >\n"
                  "< ; \"=\" @1 ; ; p234 ; \"same\" >\n");
  const Out out = Translate(h.get(), "xcaby=cab=ca");
  EXPECT_EQ(out.text, "cabsame=ca");
  EXPECT_EQ(out.cells.substr(0, 3), "\x09\x01\x03");
}

TEST_F(EngineTest, FoldedRuleStartingWithTheFoldedCharacterIsFoundOnlyByTheFullScan) {
  for (const bool index_valid : {true, false}) {
    std::string rules = std::string(kKeepOthers) +
                        "list to = [\"a\"]\nlist from = [\"b\"]\nequivalence to from\n"
                        "< ; \"bx\" ; ; p12 ; \"BX\" >\n";
    // key b in two runs: the index is off
    if (!index_valid) rules += "< ; \"c\" ; ; ; \"C\" >\n< ; \"bb\" ; ; ; \"again\" >\n";
    Handle h = Load(rules);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->first()->view.bucket_index_valid(), index_valid);
    EXPECT_EQ(Translate(h.get(), "bx").text, index_valid ? "bx" : "BX") << index_valid;
    EXPECT_EQ(Translate(h.get(), "ax").text, index_valid ? "ax" : "BX") << index_valid;
  }
}

// A UTF-8 table folds ASCII bytes through the fold map and other
// characters whole, in the match column and in the contexts.
TEST_F(EngineTest, FoldingInAUtf8Table) {
  Handle h = LoadSource(std::string("charset 65001\nbrailletable 1\n") + kKeepOthers +
                        "list lower = [\"a\", \"é\"]\nlist upper = [\"A\", \"É\"]\n"
                        "equivalence lower upper\n"
                        "< ; \"ab\" ; ; p1 ; \"X\" >\n"
                        "< ; \"éa\" ; ; p2 ; \"Y\" >\n"
                        "< ; \"c\" ; \"a\" ; p12 ; \"Z\" >\n");
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(h->first()->fold.multi_byte);
  struct Case {
    std::string input, text;
  };
  const Case cases[] = {
      {"ab", "X"}, {"Ab", "X"}, {"éa", "Y"}, {"ÉA", "Y"}, {"Éb", "Éb"}, {"cA", "ZA"}, {"cb", "cb"},
  };
  for (const Case& c : cases) EXPECT_EQ(Translate(h.get(), c.input).text, c.text) << c.input;
}

// Match columns that begin with a string, with and without folding.
TEST_F(EngineTest, PatternsBeginningWithAString) {
  for (const bool fold : {true, false}) {
    Handle h = Load(std::string(kKeepOthers) +
                        "list lower = [\"b\"]\nlist upper = [\"B\"]\nequivalence lower upper\n"
                        "< ; \"ab\" ; ; p1234 ; \"P\" >\n"
                        "< ; \"a\" ; ; p123 ; \"L\" >\n"
                        "< ; { \"cb\" } ; ; p14 ; \"C\" >\n"
                        "< ; \"\" ; ; p1 ; \"E\" >\n",
                    fold ? kLoadRuleFile : kLoadContextRules | kLoadMatchRules);
    ASSERT_NE(h, nullptr);
    struct Case {
      std::string input, folded, unfolded;
    };
    const Case cases[] = {
        {"ab", "P", "P"}, {"aB", "P", "LB"}, {"a", "L", "L"},      {"cB", "C", "cB"},
        {"cb", "C", "C"}, {"c", "c", "c"},   {"abab", "PP", "PP"},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(Translate(h.get(), c.input).text, fold ? c.folded : c.unfolded)
          << fold << " " << c.input;
    }
  }
}

TEST_F(EngineTest, UnknownElementWarnsOncePerTableAndTheRuleFails) {
  platform::CapturingMessageHost messages;
  for (const int32_t kind : {-9, 0}) {
    messages.Clear();
    Handle h;
    if (kind == 0) {
      // A list named in a rule's column, as the compiler writes it.
      h = Load(std::string(kKeepOthers) +
               "list empty = []\n< ; \"a\" empty ; ; ; \"X\" >\n< ; \"b\" ; ; ; \"B\" >\n");
    } else {
      // No source gives an element kind the engine does not know: the table
      // is built in code.
      testing::TableBuilder b;
      b.table().flags |= format::kCodeTableNorthAmerican | (27u << 16);
      b.MatchColumn(b.Pattern({b.StringElement("a"), {0, kind}})).Text("X");
      b.Match("b").Text("B");
      const std::string path = b.WriteTo(tables_.folder().path(), "unknown.obk");
      h = Handle(LoadTable(nullptr, path.c_str(), nullptr, kLoadRuleFile));
    }
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Translate(h.get(), "ab").text, "aB");
    EXPECT_EQ(Translate(h.get(), "a").text, "a");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text,
              kind < 0 ? "Unknown element" : "Lists are not allowed in rules");
  }
}

TEST_F(EngineTest, ConditionsAndOptionChanges) {
  // "s" sets option bit 0 and produces nothing (an empty text; a rule with
  // no result at all would write what it matched); "r" clears it; "a" with
  // bit 0 set gives X.
  Handle h = Load(std::string(kKeepOthers) +
                  "< ; \"s\" ; ; \"\" (1 1) >\n"
                  "< ; \"r\" ; ; \"\" (1 0) >\n"
                  "< (1 1) ; \"a\" ; ; p1346 ; \"X\" >\n"
                  "< ; \"a\" ; ; p1 ; \"a\" >\n");
  EXPECT_EQ(Translate(h.get(), "asara").text, "aXa");
  // The process-wide options word carries the change to later lines.
  EXPECT_EQ(Translate(h.get(), "sa").text, "X");
  EXPECT_EQ(Translate(h.get(), "a").text, "X");
}

TEST_F(EngineTest, ContextRulesInsertOutputWithoutConsuming) {
  Handle h = Load(std::string(kKeepOthers) + "< \" \" ; ; \"a\" ; p3456 ; \"#\" >\n");
  const Out out = Translate(h.get(), "b ab");
  EXPECT_EQ(out.text, "b #ab");
  EXPECT_EQ(out.cells, std::string("\x03\x00\x3c\x01\x03", 5));
}

TEST_F(EngineTest, ColumnOrderDoesNotChangeWhatMatches) {
  // State numbers 768 and up test the top byte of the state word, where the
  // column order lives.
  for (uint32_t order = 0; order < 8; ++order) {
    const std::string bits = std::to_string(768 + order);
    Handle h =
        Load(kKeepOthers + ("< (" + bits + " " + bits + ") \"a\" ; \"b\" ; \"c\" ; ; \"B\" >\n"));
    ASSERT_NE(h, nullptr) << order;
    EXPECT_EQ(Translate(h.get(), "abc abd dbc").text, "aBc abd dbc") << order;
  }
}

TEST_F(EngineTest, OutputsStopAtTheirCapacity) {
  Handle h = Load("< ; \"a\" ; ; p1 p2 p12 ; \"xyz\" >\n");
  std::string text, cells;
  TranslateLine({h.get(), "aaa", &text, 5, &cells, 4, true});
  EXPECT_EQ(text, "xyzx");
  EXPECT_EQ(cells, "\x01\x02\x03");
}

}  // namespace
}  // namespace obc

namespace obc {
namespace {

// A slow matcher to hold the engine against: every match rule in file order
// at every position, no buckets; literal columns only, and a condition on
// the process-wide option bits with the option change of a rule that fires.
struct RefRule {
  std::string left, match, right, text;
  format::Condition condition{};
};

std::string ReferenceTranslate(const std::vector<RefRule>& rules, std::string_view input,
                               uint32_t* options) {
  std::string out;
  for (std::size_t pos = 0; pos < input.size();) {
    bool fired = false;
    for (const RefRule& r : rules) {
      const format::Condition& c = r.condition;
      if ((*options & c.test_mask) != c.test_value) continue;
      const std::string_view rest = input.substr(pos);
      if (!rest.starts_with(r.match)) continue;
      if (!input.substr(0, pos).ends_with(r.left)) continue;
      if (!rest.substr(r.match.size()).starts_with(r.right)) continue;
      out += r.text;
      pos += r.match.size();
      *options = (*options & ~c.set_mask) | (c.set_value & c.set_mask);
      fired = true;
      break;
    }
    if (!fired) out += input[pos++];
  }
  return out;
}

std::string ReferenceTranslate(const std::vector<RefRule>& rules, std::string_view input) {
  uint32_t options = 0;
  return ReferenceTranslate(rules, input, &options);
}

std::string Quoted(const std::string& s) { return s.empty() ? "" : "\"" + s + "\""; }

std::string StateGroup(uint32_t first, uint32_t second) {
  return first == 0 ? "" : "(" + std::to_string(first) + " " + std::to_string(second) + ") ";
}

// The rules as a source: the condition is a state group in column 1, the
// option change one in column 4; the text is the result, and its cells come
// from the braille maps.
std::string ReferenceSource(const std::vector<RefRule>& rules) {
  std::string source = kKeepOthers;
  for (const RefRule& r : rules) {
    const format::Condition& c = r.condition;
    source += "< " + StateGroup(c.test_mask, c.test_value) + Quoted(r.left) + " ; \"" + r.match +
              "\" ; " + Quoted(r.right) + " ; \"" + r.text + "\" " +
              StateGroup(c.set_mask, c.set_value) + ">\n";
  }
  return source;
}

// A word of `min` to `max` letters from the first `letters` of the alphabet.
std::string RandomWord(std::mt19937& random, std::size_t min, std::size_t max, int letters) {
  std::string s(std::uniform_int_distribution<std::size_t>(min, max)(random), 'a');
  for (char& c : s) c = static_cast<char>('a' + random() % static_cast<unsigned>(letters));
  return s;
}

std::string Capitals(std::string word) {
  for (char& c : word) c = static_cast<char>(c - 'a' + 'A');
  return word;
}

// Rules sorted by their first letter, so that each letter's rules are one
// bucket.
void SortByFirstLetter(std::vector<RefRule>* rules) {
  std::stable_sort(rules->begin(), rules->end(),
                   [](const RefRule& x, const RefRule& y) { return x.match[0] < y.match[0]; });
}

TEST_F(EngineTest, AgreesWithALinearScanOnRandomTables) {
  std::mt19937 random(12345);
  auto word = [&](std::size_t min, std::size_t max) { return RandomWord(random, min, max, 3); };
  int invalid_indexes = 0;
  for (int round = 0; round < 60; ++round) {
    std::vector<RefRule> rules;
    const int count = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) {
      RefRule r{random() % 3 == 0 ? word(1, 2) : "", word(1, 3),
                random() % 3 == 0 ? word(1, 2) : "", Capitals(word(0, 3))};
      rules.push_back(r);
    }
    const std::string source = ReferenceSource(rules);
    Handle h = Load(source);
    ASSERT_NE(h, nullptr);
    if (!h->first()->view.bucket_index_valid()) ++invalid_indexes;
    for (int line = 0; line < 20; ++line) {
      const std::string input = word(0, 12);
      ASSERT_EQ(Translate(h.get(), input).text, ReferenceTranslate(rules, input))
          << "round " << round << " input " << input << "\n"
          << source;
    }
  }
  // Both ways of finding candidates were exercised.
  EXPECT_GT(invalid_indexes, 5);
  EXPECT_LT(invalid_indexes, 55);
}

// The same with conditions and option changes on two process-wide option
// bits, which carry over from one line to the next.
TEST_F(EngineTest, AgreesWithALinearScanWithConditionsAndOptionChanges) {
  std::mt19937 random(4242);
  auto word = [&](std::size_t min, std::size_t max) { return RandomWord(random, min, max, 3); };
  for (int round = 0; round < 40; ++round) {
    std::vector<RefRule> rules;
    const int count = 8 + static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) {
      RefRule rule;
      const bool plain = random() % 2 == 0;  // no contexts, one or two letters
      rule.left = plain || random() % 3 != 0 ? "" : word(1, 2);
      rule.match = word(1, plain ? 2 : 3);
      rule.right = plain || random() % 3 != 0 ? "" : word(1, 2);
      rule.text = Capitals(word(0, 2));
      const uint32_t test_mask = random() % 4, set_mask = random() % 4;
      rule.condition = {test_mask, test_mask & static_cast<uint32_t>(random() % 4), set_mask,
                        set_mask & static_cast<uint32_t>(random() % 4)};
      rules.push_back(rule);
    }
    SortByFirstLetter(&rules);
    Handle h = Load(ReferenceSource(rules));
    ASSERT_NE(h, nullptr);
    State().options_word = 0;
    uint32_t options = 0;
    for (int line = 0; line < 30; ++line) {
      const std::string input = word(0, 16);
      const std::string expected = ReferenceTranslate(rules, input, &options);
      ASSERT_EQ(Translate(h.get(), input).text, expected)
          << "round " << round << " input " << input;
    }
  }
}

// Larger tables whose rules are grouped by their first letter: the buckets
// are long enough to have candidate lists by the second byte, and single
// letters without contexts are rules sure to fire.
TEST_F(EngineTest, AgreesWithALinearScanOnLargeBucketedTables) {
  std::mt19937 random(777);
  auto word = [&](std::size_t min, std::size_t max) { return RandomWord(random, min, max, 4); };
  for (int round = 0; round < 40; ++round) {
    std::vector<RefRule> rules;
    const int count = 10 + static_cast<int>(random() % 50);
    for (int i = 0; i < count; ++i) {
      RefRule r{random() % 4 == 0 ? word(1, 2) : "", word(1, 4),
                random() % 4 == 0 ? word(1, 2) : "", Capitals(word(0, 3))};
      rules.push_back(r);
    }
    SortByFirstLetter(&rules);
    Handle h = Load(ReferenceSource(rules));
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(h->first()->view.bucket_index_valid());
    for (int line = 0; line < 30; ++line) {
      const std::string input = word(0, 16);
      ASSERT_EQ(Translate(h.get(), input).text, ReferenceTranslate(rules, input))
          << "round " << round << " input " << input;
    }
  }
}

// Contexts of list rules, at random: the engine with its context filters
// translates as it does with them taken away, when every rule is tried.
TEST_F(EngineTest, ContextFiltersChangeNoTranslation) {
  std::mt19937 random(2027);
  const std::string end_of_text = "\"\\d027\\d003\"", start_of_paragraph = "\"\\d027\\d001\"";
  const std::vector<std::string> pieces = {"a", "b", " ", "(", ")", "é", "è", "ab", " (", "é)", "--"};
  const char* const repetitions[] = {"0", "1", "2", "0*", "1*", "2*", "1!", "2!", "1*!", "2#"};
  auto pick = [&](auto& from) -> const auto& { return from[random() % std::size(from)]; };
  for (int round = 0; round < 150; ++round) {
    std::string source = kKeepOthers;
    const int lists = 4;
    for (int l = 0; l < lists; ++l) {
      source += "list set" + std::to_string(l) + " = [";
      const int alternatives = 1 + static_cast<int>(random() % 4);
      for (int j = 0; j < alternatives; ++j) {
        if (j > 0) source += ", ";
        const auto kind = random() % 10;
        source += kind == 0   ? end_of_text
                  : kind == 1 ? start_of_paragraph
                              : "\"" + pick(pieces) + "\"";
      }
      source += "]\nlistrule l" + std::to_string(l) + " = set" + std::to_string(l) + ":" +
                pick(repetitions) + "\n";
    }
    auto context = [&]() {
      std::string c;
      for (auto k = random() % 3; k > 0; --k) c += "l" + std::to_string(random() % lists) + " ";
      return c;
    };
    for (int i = 0; i < 12; ++i) {
      const std::string match = RandomWord(random, 1, 2, 2);
      source += "< " + context() + "; \"" + match + "\" ; " + context() + "; p1 ; \"" +
                Capitals(match) + std::to_string(i) + "\" >\n";
    }
    Handle filtered = Load(source), tried = Load(source);
    ASSERT_NE(filtered, nullptr) << source;
    ASSERT_NE(tried, nullptr);
    ASSERT_FALSE(filtered->first()->context_filters.filters.empty()) << source;
    // The handle owns its tables; without filters every rule is tried.
    const_cast<PreparedTable*>(tried->first())->context_filters = ContextFilters{};
    for (int line = 0; line < 40; ++line) {
      std::string input;
      for (auto k = random() % 10; k > 0; --k) input += pick(pieces);
      ASSERT_EQ(Translate(filtered.get(), input).text, Translate(tried.get(), input).text)
          << "round " << round << " input '" << input << "'\n" << source;
    }
  }
}

}  // namespace
}  // namespace obc

namespace obc {
namespace {

std::string SampleLibraryPath() {
  return platform::JoinPath(platform::FolderPart(platform::HostExecutablePath()),
                            "libsample_functions.so");
}

TEST_F(EngineTest, FunctionLibraryTakesTheRestOfTheLine) {
  struct Case {
    std::vector<uint32_t> ids;
    bool ids_are_settings;
    std::string entry, input, text;
  };
  const Case cases[] = {
      {{}, false, "SampleUpper", "xab", "x"},  // capitals have no cells: D = 0 drops them
      {{5}, false, "SampleTagged", "xab", "x5:ab"},
      {{5}, true, "SampleTagged", "xab", "x0:ab"},
      {{5, 7}, false, "SampleValues", "xab", "x2[5,7]ab"},
      {{}, false, "NoSuchEntry", "xab", "x"},
  };
  for (const Case& c : cases) {
    std::string source = "extern \"" + SampleLibraryPath() + "\" \"" + c.entry + "\" " +
                         std::to_string(c.ids.size());
    for (const uint32_t id : c.ids) source += " " + std::to_string(id);
    source += "\n";
    if (c.ids_are_settings) {
      for (const uint32_t id : c.ids) {
        source += "interface " + std::to_string(id) + " [\"Set\", \"a\", \"b\"]\n";
      }
    }
    source += "< ; \"x\" ; ; p1346 ; \"x\" >\n";
    Handle h = Load(source);
    ASSERT_NE(h, nullptr) << c.entry;
    EXPECT_EQ(h->first()->library.bound(), c.entry != "NoSuchEntry");
    const Out out = Translate(h.get(), c.input);
    EXPECT_EQ(out.text, c.text) << c.entry;
    EXPECT_EQ(out.cells.size(), c.text.size()) << c.entry;
  }
}

TEST_F(EngineTest, RecursionListsTranslateNestedGroupsOnTheirOwn) {
  Handle h = Load(std::string(kKeepOthers) +
                  "list open = [\"(\"]\nlist close = [\")\"]\nlist hold = [\"#\"]\n"
                  "recursion open : close hold\n"
                  "< ; \"a(\" ; ; p1 p12346 ; \"A(\" >\n"  // "a(" gives "A("
                  "< \"c\" ; \"(b\" ; ; p1346 ; \"X\" >\n");
  ASSERT_NE(h, nullptr);
  struct Case {
    std::string input, text;
  };
  const Case cases[] = {
      {"a(a(b))", "A(A(b))"},                      // "a(b)" is translated on its own and put back
      {"a(a(b)", "A(A(b)"},                        // unbalanced: no group is cut out
      {"c(b(d))", "c(b(d))"},                      // the group is cut out: "(b" never follows "c"
      {"c(b(d)", "cX(d)"},    {"x((y))", "x(y)"},  // redundant parentheses go
  };
  for (const Case& c : cases) {
    const Out out = Translate(h.get(), c.input);
    EXPECT_EQ(out.text, c.text) << c.input;
    EXPECT_EQ(out.cells.size(), out.text.size()) << c.input;
  }
}

}  // namespace
}  // namespace obc

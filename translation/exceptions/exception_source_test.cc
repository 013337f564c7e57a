#include "exceptions/exception_source.h"

#include <gtest/gtest.h>

#include <string>

namespace obc::exceptions {

void PrintTo(const Entry& e, std::ostream* os) {
  *os << "{" << e.left << "|" << e.match << "|" << e.right << "|" << e.cells << "|" << e.text
      << "}";
}

namespace {

// Written out by hand from the layout of an exception list source, with LF
// for readability; the source itself has CR LF.
constexpr std::string_view kExpectedPreamble = R"src(-=========================================
-Description: Names
-Date: 2026-12-18
-=========================================

- Escape Characters
define STARTOFPARAGRAPH    = "\d027\d001"
define ENDOFPARAGRAPH      = "\d027\d002"
define ENDOFTEXT           = "\d027\d003"

- Escapes For Empty Lines
define EMPTYLINE0          = "\d027\d016"
define EMPTYLINE1          = "\d027\d017"
define EMPTYLINE2          = "\d027\d018"
define EMPTYLINE3          = "\d027\d019"

- Text Attribute Prefix And Postfix
define BOLD_ON             = "\d027\d064"
define BOLD_OFF            = "\d027\d065"
define ITALIC_ON           = "\d027\d066"
define ITALIC_OFF          = "\d027\d067"
define UNDERLINE_ON        = "\d027\d068"
define UNDERLINE_OFF       = "\d027\d069"

- Non-Printable Characters
define TAB                 = "\d009"
define NEWLINE             = "\d010"
define NEWPAGE             = "\d012"

- Braille Escapes
define BRL_NEWLINE         = p7 p17
define BRL_NEWPAGE         = p7 p27
define BRL_p7              = p7 p7

- Default Values
define ORIGINAL_TEXT       = "\d027"
define EMPTY               = ""
define FULL_CELL           = p123456
define SPACE               = " "

- Dependent Files Update Flag
define UPDATE              = 1

- Text Attribute Flags
define BOLD                = 1
define ITALIC              = 2
define UNDERLINE           = 4

- Translation
define TRANSLATION         = 769
define TRANSLATION_ON      = 768
define TRANSLATION_OFF     = 769

- Source
define SOURCE              = 770
define SOURCE_PRINT        = 768
define SOURCE_BRAILLE      = 770

- Braille Tables
define BRAILLETABLE        = 792
define CUSTOMBRAILLE       = 768
define MITBRAILLE          = 776
define EUROBRAILLE         = 784

- Character set
define ANSI_CHARSET        = 0
define GREEK_CHARSET       = 161
define CHINESEBIG5_CHARSET = 136
define TURKISH_CHARSET     = 162
define ARABIC_CHARSET      = 178
define BALTIC_CHARSET      = 186
define RUSSIAN_CHARSET     = 204
define HEBREW_CHARSET      = 177
define THAI_CHARSET        = 222
define EE_CHARSET          = 238
define UTF8_CHARSET        = 65001

charset = RUSSIAN_CHARSET

list punctuation_list = [",", ":", ";", ".", "!", "?", "#", "£", "@", "¤", "$", "%",
+ "&", "/", "{", "}", "(", ")", "[", "]", "=", "§", "+", "¨", "^", "*", "-", "_",
+ "|", "~", "<", ">", "‰", "„", "“", "”", "‚", "‘", "’", "'", "´", "`", "\"", "\\"]
list end_list = [ENDOFPARAGRAPH, ENDOFTEXT, NEWLINE, NEWPAGE]
list attribute_list = [BOLD_ON, BOLD_OFF, ITALIC_ON, ITALIC_OFF, UNDERLINE_ON, UNDERLINE_OFF]
list space_list = [" ", TAB, STARTOFPARAGRAPH, end_list]
list pm_list = [space_list, punctuation_list, attribute_list]

listrule pm = pm_list:1#

-=========================================
)src";

// The expected text as the source holds it: CR LF line ends, and the
// punctuation items as single bytes of code page 1252 (the literal above is
// UTF-8 for the reader's sake).
std::string AsSource(std::string_view text) {
  const std::pair<std::string_view, std::string_view> cp1252[] = {
      {"£", "\xA3"}, {"¤", "\xA4"}, {"§", "\xA7"}, {"¨", "\xA8"}, {"‰", "\x89"}, {"„", "\x84"},
      {"“", "\x93"}, {"”", "\x94"}, {"‚", "\x82"}, {"‘", "\x91"}, {"’", "\x92"}, {"´", "\xB4"},
  };
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [utf8, byte] : cp1252) {
      if (text.substr(i).starts_with(utf8)) {
        out += byte;
        i += utf8.size();
        replaced = true;
        break;
      }
    }
    if (replaced) continue;
    if (text[i] == '\n') out += '\r';
    out += text[i++];
  }
  return out;
}

TEST(ExceptionListPreamble, IsWrittenByteForByte) {
  HeaderFields header;
  header.description = "Names";
  header.date = "2026-12-18";
  EXPECT_EQ(ExceptionListPreamble(header, 204), AsSource(kExpectedPreamble));
}

TEST(ExceptionListPreamble, CharsetWithoutADefineIsWrittenAsItsNumber) {
  const std::string utf8 = ExceptionListPreamble({}, 65001);
  EXPECT_NE(utf8.find("\r\ncharset = UTF8_CHARSET\r\n\r\n"), std::string::npos);
  const std::string other = ExceptionListPreamble({}, 1252);
  EXPECT_NE(other.find("\r\ncharset = 1252\r\n\r\n"), std::string::npos);
  // No header lines: the two separators stand together.
  EXPECT_TRUE(other.starts_with(
      "-=========================================\r\n-=========================================\r\n"
      "\r\n"));
}

Entry WholeWord(std::string match, std::string cells, std::string text) {
  return {"pm", std::move(match), "pm", std::move(cells), std::move(text)};
}

TEST(EntryLine, WritesTheFiveColumnsWithEscapesAndDotCells) {
  const struct {
    Entry entry;
    const char* line;
  } cases[] = {
      {WholeWord("and", "\x6F", "&"), "<pm;\"and\";pm;p12346;\"&\">\r\n"},
      {{"", "ing", "", "\x6C", "+"}, "<;\"ing\";;p346;\"+\">\r\n"},
      {WholeWord("say \"a\\b\"", "@C", " b"),
       "<pm;\"say \\d034a\\d092b\\d034\";pm;p p12;\" b\">\r\n"},
      {WholeWord("x", "", ""), "<pm;\"x\";pm;;\"\">\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EntryLine(c.entry), c.line);
    const auto back = ParseEntryLine(c.line);
    ASSERT_TRUE(back.has_value()) << c.line;
    EXPECT_EQ(*back, c.entry) << c.line;
  }
}

TEST(ParseEntryLine, ReadsWhatPeopleWriteByHand) {
  const struct {
    const char* line;
    Entry expected;
  } cases[] = {
      // Blanks before the contexts are skipped, separators in quotes kept.
      {"<  pm;\"a;b>\";  pm;p1 p12;\"x\">", WholeWord("a;b>", "AC", "x")},
      // Escaped quote inside quotes does not end the field for splitting.
      {"<;\"q\\\"\";;p;\"\">", {"", "q", "", "@", ""}},
      // A short escape ends the field; a cell stops at a digit that is no
      // six-dot dot, so "p7" is a blank cell.
      {"<;\"ab\\d04\";;p19 p7;\"t\">", {"", "ab", "", "A@", "t"}},
      // Without an opening quote the field is empty.
      {"<;abc;;p1;\"t\">", {"", "", "", "A", "t"}},
  };
  for (const auto& c : cases) {
    const auto entry = ParseEntryLine(c.line);
    ASSERT_TRUE(entry.has_value()) << c.line;
    EXPECT_EQ(*entry, c.expected) << c.line;
  }
}

TEST(ParseEntryLine, LinesThatCannotBeSplitAreRefused) {
  for (const char* line : {"", "pm;\"a\";pm;p1;\"x\">", "<pm;\"a\";pm;p1;\"x\"", "<pm;\"a\";pm;p1>",
                           "<pm;\"a;pm;p1;x>"}) {
    EXPECT_FALSE(ParseEntryLine(line).has_value()) << line;
  }
}

TEST(SourceEntries, RewriteKeepsThePreambleAndReplacesEveryEntryLine) {
  const std::string preamble = ExceptionListPreamble({}, 0);
  const std::string source = preamble + "<pm;\"old\";pm;p1;\"a\">\r\n" + "<broken\r\n" +
                             "- a comment after the entries\r\n";
  EXPECT_EQ(ReadEntries(source), (EntryTable{WholeWord("old", "A", "a")}));

  const EntryTable table = {WholeWord("new", "AC", "ab")};
  const std::string rewritten = RewriteEntries(source, table);
  EXPECT_EQ(rewritten, preamble + "<pm;\"new\";pm;p1 p12;\"ab\">\r\n");
  EXPECT_EQ(ReadEntries(rewritten), table);
  EXPECT_EQ(RewriteEntries(source, {}), preamble);  // clearing
}

TEST(SourceHeader, CopyReplacesTheHeaderLinesAndReadHeaderReadsThem) {
  HeaderFields old_header;
  old_header.description = "Old";
  old_header.author = "A. Writer";
  const std::string source = ExceptionListPreamble(old_header, 0) + "<pm;\"x\";pm;p1;\"a\">\r\n";
  EXPECT_EQ(ReadHeader(source).author, "A. Writer");

  HeaderFields new_header;
  new_header.description = "New";
  const std::string copy = CopySource(source, new_header);
  const HeaderFields read = ReadHeader(copy);
  EXPECT_EQ(read.description, "New");
  EXPECT_EQ(read.author, "");  // the line stays as the key and a blank
  EXPECT_NE(copy.find("\r\n-Author: \r\n"), std::string::npos);
  EXPECT_EQ(read.language, "");  // never written, not added
  EXPECT_EQ(copy.find("-Language:"), std::string::npos);
  EXPECT_EQ(ReadEntries(copy), ReadEntries(source));
}

TEST(EntryTable, KeepsDescendingOrderAndReplacesEqualMatches) {
  EntryTable table;
  for (const char* match : {"abc", "b"}) AddOrReplaceEntry(WholeWord(match, "A", match), &table);
  AddOrReplaceEntry(WholeWord("ab", "A", "ab"), &table);
  AddOrReplaceEntry(WholeWord("abc", "C", "new"), &table);
  AddOrReplaceEntry(WholeWord("a", "A", "a"), &table);
  AddOrReplaceEntry(WholeWord("c", "A", "c"), &table);
  std::vector<std::string> order;
  for (const Entry& e : table) order.push_back(e.match);
  EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "abc", "ab", "a"}));
  EXPECT_EQ(table[2].text, "new");

  EXPECT_TRUE(RemoveEntry("ab", &table));
  EXPECT_FALSE(RemoveEntry("ab", &table));
  EXPECT_FALSE(RemoveEntry("abcd", &table));
  EXPECT_EQ(table.size(), 4u);
}

}  // namespace
}  // namespace obc::exceptions

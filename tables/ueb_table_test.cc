#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "table_fixture.h"

namespace obc {
namespace {

TEST(UebTable, EveryPublicUncontractedCase) {
  const char* root = std::getenv("OBC_TEST_DATA");
  ASSERT_NE(root, nullptr);
  std::ifstream cases(std::string(root) + "/tables/testdata/ueb-uncontracted.tsv");
  ASSERT_TRUE(cases.good());
  testing::BuiltTable table("en-ueb-g1");
  ASSERT_TRUE(table.loaded());
  int count = 0;
  for (std::string line; std::getline(cases, line);) {
    const std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const std::string print = line.substr(0, tab);
    EXPECT_EQ(table.Unicode(print), line.substr(tab + 1)) << print;
    ++count;
  }
  EXPECT_GT(count, 300);  // the file was read, not just opened
}

// What the public cases leave out: the modes that span several symbols and
// the way the next blank, letter or line ends them.
TEST(UebTable, ModesAcrossWords) {
  struct Case {
    const char* print;
    const char* braille;
  };
  const Case cases[] = {
      // capitalised word, its terminator before a lowercase letter, even
      // across an apostrophe; a hyphen ends the word
      {"ABC and Abc", "⠠⠠⠁⠃⠉ ⠁⠝⠙ ⠠⠁⠃⠉"},
      {"ABCd", "⠠⠠⠁⠃⠉⠠⠄⠙"},
      {"CD's", "⠠⠠⠉⠙⠠⠄⠄⠎"},
      {"ONE-WAY", "⠠⠠⠕⠝⠑⠤⠠⠠⠺⠁⠽"},
      // three capitalised words open a passage, ended before lowercase text
      {"THE BIG DOG ran", "⠠⠠⠠⠞⠓⠑ ⠃⠊⠛ ⠙⠕⠛⠠⠄ ⠗⠁⠝"},
      {"THE BIG Dog", "⠠⠠⠞⠓⠑ ⠠⠠⠃⠊⠛ ⠠⠙⠕⠛"},
      // punctuation between the words of a passage; the passage ends with
      // its line, and the next line starts outside it
      {"an \"AS IS\" BASIS, or", "⠁⠝ ⠦⠠⠠⠠⠁⠎ ⠊⠎⠴ ⠃⠁⠎⠊⠎⠂⠠⠄ ⠕⠗"},
      {"GNU GENERAL PUBLIC LICENSE", "⠠⠠⠠⠛⠝⠥ ⠛⠑⠝⠑⠗⠁⠇ ⠏⠥⠃⠇⠊⠉ ⠇⠊⠉⠑⠝⠎⠑⠠⠄"},
      {"Version 3", "⠠⠧⠑⠗⠎⠊⠕⠝ ⠼⠉"},
      {"THE END OF IT.", "⠠⠠⠠⠞⠓⠑ ⠑⠝⠙ ⠕⠋ ⠊⠞⠲⠠⠄"},
      {"THE END OF IT 42", "⠠⠠⠠⠞⠓⠑ ⠑⠝⠙ ⠕⠋ ⠊⠞ ⠼⠙⠃⠠⠄"},
      {"Next", "⠠⠝⠑⠭⠞"},
      // a capitalised word or a number that ends a line ends there too
      {"the USA", "⠞⠓⠑ ⠠⠠⠥⠎⠁"},
      {"Hello", "⠠⠓⠑⠇⠇⠕"},
      {"page 12", "⠏⠁⠛⠑ ⠼⠁⠃"},
      {"a", "⠁"},
      // numeric mode through decimal points and commas; the grade 1
      // indicator only before a-j
      {"3.14 1,000 2a 1st 12 3", "⠼⠉⠲⠁⠙ ⠼⠁⠂⠚⠚⠚ ⠼⠃⠰⠁ ⠼⠁⠎⠞ ⠼⠁⠃ ⠼⠉"},
      {"$12.50, 25%", "⠈⠎⠼⠁⠃⠲⠑⠚⠂ ⠼⠃⠑⠨⠴"},
      {"MP3", "⠠⠠⠍⠏⠼⠉"},
      // typeforms: a single word takes the word indicator, more is a passage
      {"\x1b@bold\x1b"
       "A text",
       "⠘⠂⠃⠕⠇⠙ ⠞⠑⠭⠞"},
      {"\x1b@two words\x1b"
       "A",
       "⠘⠶⠞⠺⠕ ⠺⠕⠗⠙⠎⠘⠄"},
      {"\x1b"
       "Bit\x1b"
       "Calic",
       "⠨⠂⠊⠞⠨⠄⠁⠇⠊⠉"},
      {"\x1b"
       "Dunder\x1b"
       "E",
       "⠸⠂⠥⠝⠙⠑⠗"},
      // the straight double quote opens before a word and closes after one
      {"He said \"no\". \"Yes,\" \"", "⠠⠓⠑ ⠎⠁⠊⠙ ⠦⠝⠕⠴⠲ ⠦⠠⠽⠑⠎⠂⠴ ⠠⠶"},
      // a character the code does not know becomes the full cell
      {"a\xd0\xb6"
       "b",
       "⠁⠿⠃"},
  };
  testing::BuiltTable table("en-ueb-g1");
  ASSERT_TRUE(table.loaded());
  for (const Case& c : cases) EXPECT_EQ(table.Unicode(c.print), c.braille) << c.print;
}

}  // namespace
}  // namespace obc

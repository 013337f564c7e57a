// Writes a few small rule sources for rule_source_fuzzer into the folder
// given as the only argument. Files after a "\0" are the fuzzer's a.txt and
// b.txt.
#include <cstdio>
#include <fstream>
#include <string>

namespace {

using namespace std::string_literals;

// Seeds with files after "\0" need the std::string literal to keep the NULs.
const std::string kSeeds[] = {
    "-=========================================\n"
    "-Description: Seed rules\n"
    "-Language: English\n"
    "-Date: 2024-01-31\n"
    "-=========================================\n"
    "- Escape Characters\n"
    "define STARTOFPARAGRAPH   = \"\\d027\\d001\"\n"
    "define TAB                = \"\\h09\"\n"
    "define BRL_NEWLINE        = p7 p17\n"
    "define FULL_CELL          = p123456\n"
    "define UTF8_CHARSET       = 65001\n"
    "charset = UTF8_CHARSET\n"
    "list end_list = [\"\\d027\\d002\", \"\\d027\\d003\"]\n"
    "list space_list = [\" \", TAB, STARTOFPARAGRAPH, end_list]\n"
    "list punctuation_list = [\".\", \",\",\n"
    "+ \";\", \":\",\n"
    "+ \"!\", \"?\"]\n"
    "list pm_list = [space_list, punctuation_list]\n"
    "listrule pm = pm_list:1#\n"
    "listrule two = pm_list:2*\n"
    "< ; \"a\" ; pm ; p1 >\n"
    "< ; \"b\" ; ; p12 ; \"b\" >\n"
    "< pm ; \"\\\"\" ; ; BRL_NEWLINE >\n",

    "include a.txt\n"
    "library lib\\b.txt\n"
    "< ; \"x\" ; ; ONE >\n"
    "\0"
    "define ONE = p1\n"
    "include b.txt\n"
    "\0"
    "define TWO = p12\n"
    "state S = [1, 2]\n"s,

    "include a.txt\n"
    "\0"
    "include b.txt\n"
    "\0"
    "include a.txt\n"s,

    "define A = B\n"
    "one A\n"
    "define B = 2\n"
    "two A\n"
    "define C = A B\n"
    "C\tC  \"C\" C\r\n"
    "define A = 3\n",

    "\xEF\xBB\xBF charset 1252\n"
    "list l = [\"\\hZZ\", \"\\d12\", \"a\\\n"
    "x:2* y:2x z:2!* w:_* p21 P1 p 9999999999\n"
    "_string(00000) _string(99999)\n",
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rule_source_seeds FOLDER\n");
    return 2;
  }
  int index = 0;
  for (const std::string& seed : kSeeds) {
    std::ofstream out(std::string(argv[1]) + "/seed" + std::to_string(index++) + ".txt",
                      std::ios::binary);
    out.write(seed.data(), static_cast<std::streamsize>(seed.size()));
    if (!out) return 1;
  }
  return 0;
}

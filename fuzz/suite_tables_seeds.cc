// Seeds for suite_tables_fuzzer: the print side of the public UEB cases
// (uncontracted and the contracted rulebook examples) and the sample text,
// each line once per table, in at-coded and Unicode cells.
#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: suite_tables_seeds FOLDER\n");
    return 2;
  }
  int n = 0;
  for (const char* file : {OBC_SOURCE_DIR "/tables/testdata/ueb-uncontracted.tsv",
                           OBC_SOURCE_DIR "/tables/testdata/ueb-contracted-rulebook.tsv",
                           OBC_SOURCE_DIR "/tables/sample.txt"}) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      const std::string print = line.substr(0, line.find('\t'));
      // The mode byte: the table in bits 3 and up, Unicode cells in bit 2,
      // the line flag in bit 1.
      for (char mode : {'\x02', '\x0E', '\x12', '\x16'}) {
        std::ofstream(std::string(argv[1]) + "/seed" + std::to_string(n++), std::ios::binary)
            << mode << print;
      }
    }
  }
  return n > 0 ? 0 : 1;
}

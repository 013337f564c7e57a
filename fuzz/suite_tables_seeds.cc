// Seeds for suite_tables_fuzzer: the print side of the public UEB cases and
// the sample text, each line once per table.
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
                           OBC_SOURCE_DIR "/tables/sample.txt"}) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      const std::string print = line.substr(0, line.find('\t'));
      for (char mode : {'\x02', '\x07'}) {
        std::ofstream(std::string(argv[1]) + "/seed" + std::to_string(n++), std::ios::binary)
            << mode << print;
      }
    }
  }
  return n > 0 ? 0 : 1;
}

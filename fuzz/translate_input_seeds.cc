// Writes inputs for translate_input_fuzzer into the folder given as the only
// argument: a mode byte, then the line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: translate_input_seeds FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::string lines[] = {"the quick brown fox and 123 xky =k qq uo", "\f  \n\f", "b\n",
                               std::string(300, 'e'), "\xC3\xA9\xE2\x82\xAC t"};
  int n = 0;
  bool ok = true;
  for (const std::string& line : lines) {
    for (const int mode : {0x04, 0x05, 0x2C, 0x2D, 0x46, 0x47}) {
      std::string input(1, static_cast<char>(mode));
      if ((mode >> 5) % 3 == 2) {
        for (const char c : line) input += std::string{c, '\0'};
      } else {
        input += line;
      }
      std::ofstream out(folder + "/seed" + std::to_string(n++), std::ios::binary);
      out << input;
      ok &= out.good();
    }
  }
  return ok ? 0 : 1;
}

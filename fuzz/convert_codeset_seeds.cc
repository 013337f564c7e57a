// Writes seed inputs for convert_codeset_fuzzer into the folder given.
#include <cstdio>
#include <string>
#include <vector>

#include "codesets/codeset_catalogue.h"

namespace {

// The index of `id` among the code sets the fuzzer builds.
char IndexOf(int32_t id) {
  int index = 0;
  for (const auto& e : obc::codesets::Catalogue()) {
    if (e.kind == obc::codesets::CodeSetKind::kAlias ||
        e.kind == obc::codesets::CodeSetKind::kNone) {
      continue;
    }
    if (e.id == id) return static_cast<char>(index);
    ++index;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: convert_codeset_seeds FOLDER\n");
    return 2;
  }
  const std::vector<std::pair<std::pair<int32_t, int32_t>, std::string>> seeds = {
      {{65001, 65002}, "\xEF\xBB\xBFna\xC3\xAFve \xF0\x9F\x98\x80 \xE2\x82"},
      {{65001, 1252}, "caf\xC3\xA9 \x1B\xC3\xA9 \xC0\x80 \xE0\x80\x80"},
      {{932, 65001}, "\x82\xA0\x88\x9F\xB1 a\x82"},
      {{65002, 65004}, std::string("\xFF\xFE\x3D\xD8\x00\xDE\x00\xD8\x41\x00", 10)},
      {{65005, 936}, std::string("\x00\x00\x4E\x00\x00\x01\xF6\x00", 8)},
      {{1200, 950}, std::string("\x00\x4E\x1B\x00\xE9\x00", 6)},
  };
  int n = 0;
  for (const auto& [ids, text] : seeds) {
    std::string input;
    input += IndexOf(ids.first);
    input += IndexOf(ids.second);
    input += '?';
    input += text;
    const std::string path = std::string(argv[1]) + "/seed" + std::to_string(n++);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 1;
    std::fwrite(input.data(), 1, input.size(), f);
    std::fclose(f);
  }
  return 0;
}

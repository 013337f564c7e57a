// Writes the compiler's golden rule sources into the folder given as the only
// argument, as seeds for rule_compile_fuzzer.
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rule_compile_seeds FOLDER\n");
    return 2;
  }
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(argv[1], error);
  int written = 0;
  for (const auto& entry : fs::directory_iterator(OBC_GOLDEN_SOURCES, error)) {
    if (entry.path().extension() != ".txt") continue;
    fs::copy_file(entry.path(), fs::path(argv[1]) / entry.path().filename(),
                  fs::copy_options::overwrite_existing, error);
    if (!error) ++written;
  }
  if (written == 0) {
    std::fprintf(stderr, "rule_compile_seeds: no sources in %s\n", OBC_GOLDEN_SOURCES);
    return 1;
  }
  return 0;
}

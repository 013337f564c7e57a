// Throughput of the UTF-8 line conversion over a generated English-like
// text of 5 MB with two tables of a few hundred rules: a generated table of
// plain letter groups, and the table compiled from english_rules.txt
// (contexts, list rules, a number state). Also the memory a handle takes.
//
//   translation_bench --write_text=PATH   writes the text, one line a line,
//                                         for timing `obc translate` on it
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/testing/table_builder.h"
#include "obc64/obc64.h"
#include "tables/translation_handle.h"

namespace {

// Lines of words made from common English letter groups and letters,
// with punctuation: about `bytes` bytes in all.
std::vector<std::string> EnglishLikeLines(std::size_t bytes) {
  static constexpr const char* kWords[] = {
      "the",     "and",       "of",       "to",         "in",         "is",       "that",
      "it",      "with",      "for",      "as",         "was",        "his",      "they",
      "at",      "be",        "this",     "from",       "have",       "or",       "by",
      "one",     "had",       "not",      "but",        "what",       "all",      "were",
      "when",    "we",        "there",    "can",        "nation",     "ending",   "mother",
      "thought", "through",   "question", "brightness", "government", "children", "everything",
      "Morning", "Yesterday", "42",       "1999"};
  std::mt19937 random(7);
  std::vector<std::string> lines;
  std::size_t total = 0;
  while (total < bytes) {
    std::string line;
    while (line.size() < 70) {
      line += kWords[random() % std::size(kWords)];
      line += random() % 9 == 0 ? ", " : " ";
    }
    line.back() = '.';
    total += line.size() + 1;
    lines.push_back(std::move(line));
  }
  return lines;
}

void* LoadBenchTable(std::size_t rules) {
  static const std::string folder = obc::testing::NewTestFolder();
  obc::testing::TableBuilder b = obc::testing::LetterGroupTable(rules);
  const std::string path = b.WriteTo(folder, "bench" + std::to_string(rules) + ".obk");
  return ObcLoad(nullptr, path.c_str(), nullptr, 0xE0000000);
}

// The table compiled from the rule source beside this file.
void* LoadCompiledTable() {
  static const std::string folder = obc::testing::NewTestFolder();
  const std::string source = folder + "/english_rules.txt";
  std::filesystem::copy_file(OBC_BENCH_SOURCE_DIR "/english_rules.txt", source,
                             std::filesystem::copy_options::overwrite_existing);
  const std::string output = folder + "/english_rules.obk";
  if (ObcCompileEx(source.c_str(), output.c_str(), nullptr, 0, "", (folder + "/").c_str()) ==
      nullptr) {
    return nullptr;
  }
  return ObcLoad(nullptr, output.c_str(), nullptr, 0xE0000000);
}

const std::vector<std::string>& BenchLines() {
  static const std::vector<std::string> lines = EnglishLikeLines(5u << 20);
  return lines;
}

void Measure(benchmark::State& state, void* handle) {
  if (handle == nullptr) {
    state.SkipWithError("the table did not load");
    return;
  }
  const std::vector<std::string>& lines = BenchLines();
  std::size_t bytes = 0;
  for (const std::string& l : lines) bytes += l.size();
  const void* unicode = reinterpret_cast<const void*>(~uintptr_t{0});
  for (auto _ : state) {
    for (const std::string& line : lines) {
      char* text = nullptr;
      char* cells = nullptr;
      ObcConvertLineUtf8Ex(handle, line.c_str(), &text, &cells, unicode, 0, 1);
      benchmark::DoNotOptimize(cells);
      ObcFreeUtf8String(text);
      ObcFreeUtf8String(cells);
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
  const auto* h = static_cast<obc::TranslationHandle*>(handle);
  std::size_t memory =
      sizeof(*h) + h->utf16_to_byte.capacity() + obc::kSlotCount * 2 * obc::kSlotSize;
  for (const auto& t : h->tables) memory += sizeof(*t) + t->file.capacity() + t->guards.size();
  state.counters["handle_bytes"] = static_cast<double>(memory);
  ObcClose(handle);
}

void BM_ConvertLineUtf8(benchmark::State& state) {
  Measure(state, LoadBenchTable(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_ConvertLineUtf8)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_ConvertLineUtf8EnglishRules(benchmark::State& state) {
  Measure(state, LoadCompiledTable());
}
BENCHMARK(BM_ConvertLineUtf8EnglishRules)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  constexpr std::string_view kWriteText = "--write_text=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with(kWriteText)) {
      std::ofstream out(std::string(arg.substr(kWriteText.size())), std::ios::binary);
      for (const std::string& line : BenchLines()) out << line << '\n';
      return out ? 0 : 1;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Throughput of the UTF-8 line conversion with a table of a few hundred
// rules over a generated English-like text of 5 MB, and the memory a handle
// takes.
#include <benchmark/benchmark.h>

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

void BM_ConvertLineUtf8(benchmark::State& state) {
  void* handle = LoadBenchTable(static_cast<std::size_t>(state.range(0)));
  const std::vector<std::string> lines = EnglishLikeLines(5u << 20);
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
BENCHMARK(BM_ConvertLineUtf8)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

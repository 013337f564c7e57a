// ConvertCodeSet side by side with glibc's iconv on the same 8 MB inputs.
//
// Each pair of runs converts one input both ways of doing it; the table at
// the end gives each side's throughput in input bytes per second and the
// ratio ours / iconv. iconv gets its best case: one descriptor opened before
// the loop and an output buffer allocated once, while ours allocates its
// pivot and its result on every call, as its callers see it.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "codesets/codeset_catalogue.h"
#include "codesets/codeset_converter.h"
#include "codesets/codeset_tables.h"

namespace {

using obc::codesets::BuildCodeSetTables;
using obc::codesets::CodeSetTablesPtr;
using obc::codesets::FindCatalogueEntry;

constexpr std::size_t kInputSize = 8 << 20;

void AppendUtf8(std::string& s, uint32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Western text in 1252: words of letters with about one accented letter in
// eight, punctuation and line ends.
std::string Western1252(std::mt19937& rng) {
  const std::string accented =
      "\xE0\xE1\xE2\xE4\xE7\xE8\xE9\xEA\xEB\xEE\xEF\xF1\xF4\xF6\xF9\xFB\xFC\xDF";
  std::uniform_int_distribution<int> letter(0, 25), length(1, 10), one_in(0, 7);
  std::string s;
  while (s.size() < kInputSize) {
    const int n = length(rng);
    for (int i = 0; i < n; ++i) {
      s += one_in(rng) == 0 ? accented[static_cast<std::size_t>(letter(rng)) % accented.size()]
                            : static_cast<char>('a' + letter(rng));
    }
    s += one_in(rng) == 0 ? ",\r\n" : " ";
  }
  s.resize(kInputSize);
  return s;
}

// The same kind of text as UTF-8, every character present in 1252.
std::string WesternUtf8(std::mt19937& rng) {
  const std::string latin1 = Western1252(rng);
  std::string s;
  for (char c : latin1) {
    if (s.size() + 2 > kInputSize) break;
    AppendUtf8(s, static_cast<unsigned char>(c));  // 1252 and Latin-1 agree on the letters used
  }
  return s;
}

// Japanese text in 932: kana and kanji from the published table with ASCII
// blanks and line ends.
std::string Japanese932(std::mt19937& rng) {
  std::vector<uint32_t> codes;
  for (const auto& p : FindCatalogueEntry(932)->pairs) {
    if (p.code >= 0x8140 && p.code < 0xA000 && p.unicode < 0xFFFE && p.unicode >= 0x3000) {
      codes.push_back(p.code);
    }
  }
  std::uniform_int_distribution<std::size_t> pick(0, codes.size() - 1);
  std::uniform_int_distribution<int> one_in(0, 15);
  std::string s;
  while (s.size() + 2 <= kInputSize) {
    if (one_in(rng) == 0) {
      s += one_in(rng) < 4 ? '\n' : ' ';
      continue;
    }
    const uint32_t code = codes[pick(rng)];
    s += static_cast<char>(code >> 8);
    s += static_cast<char>(code & 0xFF);
  }
  return s;
}

// Mixed UTF-8: mostly ASCII words, with Latin, Cyrillic, CJK and a few
// characters beyond the Basic Multilingual Plane.
std::string MixedUtf8(std::mt19937& rng) {
  std::uniform_int_distribution<int> kind(0, 99), letter(0, 25), length(1, 9);
  std::string s;
  while (s.size() + 64 < kInputSize) {
    const int k = kind(rng);
    const int n = length(rng);
    for (int i = 0; i < n; ++i) {
      const auto l = static_cast<uint32_t>(letter(rng));
      if (k < 70) {
        AppendUtf8(s, 'a' + l);
      } else if (k < 82) {
        AppendUtf8(s, 0xE0 + l % 32);
      } else if (k < 92) {
        AppendUtf8(s, 0x430 + l);
      } else if (k < 98) {
        AppendUtf8(s, 0x4E00 + l * 37);
      } else {
        AppendUtf8(s, 0x1F600 + l);
      }
    }
    s += ' ';
  }
  return s;
}

struct Conversion {
  const char* name;
  int32_t from;
  int32_t to;
  const char* iconv_from;
  const char* iconv_to;
  std::string input;
  std::size_t output_capacity;
};

std::vector<Conversion>& Conversions() {
  static std::vector<Conversion> conversions = [] {
    std::mt19937 rng(8);
    std::vector<Conversion> c;
    c.push_back({"1252_to_UTF-8", 1252, 65001, "CP1252", "UTF-8", Western1252(rng), 0});
    c.push_back({"UTF-8_to_1252", 65001, 1252, "UTF-8", "CP1252", WesternUtf8(rng), 0});
    c.push_back({"932_to_UTF-8", 932, 65001, "CP932", "UTF-8", Japanese932(rng), 0});
    c.push_back({"UTF-8_to_UTF-16LE", 65001, 65002, "UTF-8", "UTF-16LE", MixedUtf8(rng), 0});
    for (Conversion& x : c) x.output_capacity = x.input.size() * 4 + 16;
    return c;
  }();
  return conversions;
}

void Ours(benchmark::State& state, const Conversion* c) {
  const CodeSetTablesPtr source = BuildCodeSetTables(*FindCatalogueEntry(c->from));
  const CodeSetTablesPtr target = BuildCodeSetTables(*FindCatalogueEntry(c->to));
  std::size_t out_size = 0;
  for (auto _ : state) {
    auto converted = obc::codesets::ConvertCodeSet(*source, *target, c->input, '?');
    if (!converted) {
      state.SkipWithError("conversion failed");
      break;
    }
    out_size = converted->size;
    benchmark::DoNotOptimize(converted->bytes.get());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(c->input.size()));
  state.counters["out_MB"] = static_cast<double>(out_size) / (1 << 20);
}

void Iconv(benchmark::State& state, const Conversion* c) {
  iconv_t cd = iconv_open(c->iconv_to, c->iconv_from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    state.SkipWithError("iconv_open failed");
    return;
  }
  std::vector<char> output(c->output_capacity);
  std::size_t out_size = 0;
  for (auto _ : state) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(c->input.data());
    std::size_t in_left = c->input.size();
    char* out = output.data();
    std::size_t out_left = output.size();
    if (iconv(cd, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1)) {
      state.SkipWithError("iconv refused the input");
      break;
    }
    out_size = output.size() - out_left;
    benchmark::DoNotOptimize(output.data());
  }
  iconv_close(cd);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(c->input.size()));
  state.counters["out_MB"] = static_cast<double>(out_size) / (1 << 20);
}

// The console report, plus the ratio table at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const auto it = run.counters.find("bytes_per_second");
      if (it == run.counters.end()) continue;
      // With repetitions the mean stands for the benchmark.
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean") {
        rates_[name] = it->second.value;
        has_mean_[name] = true;
      } else if (run.run_type == Run::RT_Iteration && !has_mean_[name]) {
        rates_[name] = it->second.value;
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-20s %14s %14s %8s\n", "conversion", "ours MB/s", "iconv MB/s", "ratio");
    for (const Conversion& c : Conversions()) {
      const double ours = rates_[std::string("ours/") + c.name];
      const double theirs = rates_[std::string("iconv/") + c.name];
      std::printf("%-20s %14.1f %14.1f %8.2f\n", c.name, ours / 1e6, theirs / 1e6,
                  theirs > 0 ? ours / theirs : 0.0);
    }
  }

 private:
  std::map<std::string, double> rates_;
  std::map<std::string, bool> has_mean_;
};

}  // namespace

int main(int argc, char** argv) {
  for (const Conversion& c : Conversions()) {
    benchmark::RegisterBenchmark((std::string("ours/") + c.name).c_str(), Ours, &c)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("iconv/") + c.name).c_str(), Iconv, &c)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

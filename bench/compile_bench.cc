// The whole compiler, source file to rule table file, on generated sources
// of 1,000, 10,000 and 100,000 rules with lists, list rules, states and
// contexts. The cost must grow linearly with the number of rules.
//
// peak_rss_MiB is the process's peak resident size after the run; the sizes
// run in rising order, so each value is the peak of that size (a larger
// source never runs before a smaller one).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "codesets/codeset_file_writer.h"
#include "obc64/obc64.h"

namespace {

namespace fs = std::filesystem;

std::string Source(int rules) {
  std::string text =
      "-=========================================\n"
      "-Description: generated\n"
      "-=========================================\n"
      "define UTF8_CHARSET = 65001\n"
      "charset = UTF8_CHARSET\n"
      "gstate MODE = [PLAIN, NUMBER, CAPS]\n"
      "lstate WORD = [START, INSIDE]\n"
      "state FLAG = [1]\n"
      "list digits = [\"0\", \"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\", \"8\", \"9\"]\n"
      "list space = [\" \", \"\\h09\"]\n"
      "list punctuation = [\".\", \",\",\n"
      "+ \";\", \":\"]\n"
      "list ends = [space, punctuation]\n"
      "listrule number = digits:1*\n"
      "listrule end = ends:1#\n"
      "< end ; ; ; (WORD START) >\n"
      "< ; ; number ; (MODE NUMBER) >\n";
  // Letters in blocks, so that each first character's rules stay together.
  for (int i = 0; i < rules; ++i) {
    const char first = static_cast<char>('a' + (i * 26 / rules));
    const std::string word = std::string(1, first) + "w" + std::to_string(i);
    switch (i % 4) {
      case 0:
        text += "< end ; \"" + word + "\" ; end ; p1 p12 >\n";
        break;
      case 1:
        text += "< (MODE PLAIN) ; \"" + word + "\" ; ; p2 (WORD INSIDE) >\n";
        break;
      case 2:
        text += "< (FLAG FLAG) ; \"" + word + "\" ; number ; p1245 ; \"" + word + "\" >\n";
        break;
      default:
        text += "< ; \"" + word + "\" { number } ; ; \"x\" @1 %RTL >\n";
        break;
    }
  }
  return text;
}

long PeakRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void Compile(benchmark::State& state) {
  const fs::path folder =
      fs::temp_directory_path() / ("obc-compile-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const std::string codeset = (folder / "codeset.dat").string();
  obc::codesets::WriteCodeSetFile(codeset);
  const std::string source = (folder / "rules.txt").string();
  const std::string output = (folder / "rules.obk").string();
  const std::string library = folder.string() + "/";
  const std::string text = Source(static_cast<int>(state.range(0)));
  std::ofstream(source, std::ios::binary) << text;
  for (auto _ : state) {
    const char* written =
        ObcCompileEx(source.c_str(), output.c_str(), nullptr, 0, codeset.c_str(), library.c_str());
    if (written == nullptr) {
      state.SkipWithError("the compile failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  state.counters["rules"] = static_cast<double>(state.range(0));
  state.counters["peak_rss_MiB"] = static_cast<double>(PeakRssKiB()) / 1024.0;
  fs::remove_all(folder);
}
BENCHMARK(Compile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The compiler's text stages on generated sources of growing size: the cost
// must grow linearly with the number of rules (and of defines, which grow
// with the source here: one define per 50 rules, each used below it).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "compiler/extract_tokens.h"
#include "compiler/include_files.h"
#include "compiler/join_long_lines.h"
#include "compiler/replace_strings.h"
#include "compiler/resolve_defines.h"
#include "compiler/string_table.h"

namespace {

using namespace obc::compiler;

std::string Source(int rules) {
  std::string text =
      "-=========================================\n"
      "-Description: generated\n"
      "-=========================================\n"
      "define UTF8_CHARSET = 65001\n"
      "define BRL_NEWLINE = p7 p17\n"
      "charset = UTF8_CHARSET\n"
      "list punctuation = [\".\", \",\",\n"
      "+ \";\", \":\"]\n"
      "listrule pm = punctuation:1#\n";
  for (int i = 0; i < rules; ++i) {
    if (i % 50 == 0) text += "define CELL" + std::to_string(i / 50) + " = p1" + "\n";
    text += "< ; \"w" + std::to_string(i) + "\" ; pm ; CELL" + std::to_string(i / 50) +
            " p2 ; \"ab\" >\n";
  }
  return text;
}

void FrontEnd(benchmark::State& state) {
  const std::string source = Source(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    IncludeContext context;
    const std::optional<std::string> included = IncludeFiles(source, "main.txt", context);
    const std::string joined = JoinLongLines(*included);
    const std::optional<std::string> defined = ResolveDefines(joined);
    const std::optional<StringTable> strings = BuildStringTable(*defined);
    std::vector<ListName> lists;
    const std::optional<std::string> replaced = ReplaceStrings(*defined, &lists);
    SymbolTable symbols;
    const std::optional<std::string> tokens = ExtractTokens(*replaced, *strings, &symbols);
    benchmark::DoNotOptimize(tokens->size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(source.size()));
}
BENCHMARK(FrontEnd)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void Defines(benchmark::State& state) {
  IncludeContext context;
  const std::string joined =
      JoinLongLines(*IncludeFiles(Source(static_cast<int>(state.range(0))), "main.txt", context));
  for (auto _ : state) benchmark::DoNotOptimize(ResolveDefines(joined)->size());
}
BENCHMARK(Defines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

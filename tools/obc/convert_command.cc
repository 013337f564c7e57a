// obc convert: translates a text file into a braille text file and an
// at-coded cell file, kept line for line in step.
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <iostream>
#include <ostream>

#include "commands.h"
#include "obc64/obc64.h"
#include "progress_line.h"
#include "rule_source_compile.h"

namespace obc::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: obc convert -t TABLE INPUT TEXT_OUT CELL_OUT [--width N] [--form-feeds]\n"
    "\n"
    "Translates the text file INPUT (lines end at CR LF; a bare line feed stays\n"
    "inside its line) with the rule table TABLE (a compiled table or a rule\n"
    "source) and writes the braille text to TEXT_OUT and the at-coded cells\n"
    "(0x40 + cell) to CELL_OUT. Both are broken into lines of at most N\n"
    "characters at blanks, and line n of one belongs to line n of the other.\n"
    "On a terminal, standard error shows the progress.\n"
    "\n"
    "Options:\n"
    "  -t, --table TABLE  the rule table or its source\n"
    "  --width N          the line width, at least 1 (default 40)\n"
    "  --form-feeds       merge white space between form feeds\n";

// The bar of the running conversion; the callback's user value only says
// that there is one.
struct Bar {
  std::ostream* err = nullptr;
  std::chrono::steady_clock::time_point start;
  std::chrono::steady_clock::time_point last;
};
Bar g_bar;

int32_t ShowProgress(int32_t read, int32_t total, int32_t /*user_value*/) {
  const auto now = std::chrono::steady_clock::now();
  const bool end = read == 0;
  // A redraw every 100 ms is enough to read and keeps the terminal cheap.
  if (!end && now - g_bar.last < std::chrono::milliseconds(100)) return 1;
  g_bar.last = now;
  const double seconds = std::chrono::duration<double>(now - g_bar.start).count();
  const auto size = static_cast<uint64_t>(total);
  *g_bar.err << ProgressLine(end ? size : static_cast<uint64_t>(read), size, seconds);
  if (end) *g_bar.err << "\n";
  g_bar.err->flush();
  return 1;
}

int RunConvert(std::span<const std::string> args, Streams& io) {
  const Arguments a(args, {"-t", "--table", "--width"}, {"--form-feeds"});
  if (!a.error().empty()) return UsageError(kConvertCommand, a.error(), io);
  const std::optional<std::string> table = a.Value({"-t", "--table"});
  if (!table) return UsageError(kConvertCommand, "expected -t TABLE", io);
  if (a.positionals().size() != 3) {
    return UsageError(kConvertCommand, "expected INPUT TEXT_OUT CELL_OUT", io);
  }
  int32_t width = 40;
  if (const std::optional<std::string> w = a.Value({"--width"})) {
    const auto [end, ec] = std::from_chars(w->data(), w->data() + w->size(), width);
    if (ec != std::errc() || end != w->data() + w->size() || width < 1) {
      return UsageError(kConvertCommand, "--width needs a number of at least 1", io);
    }
  }
  const TableFromPath compiled(*table, io);
  if (!compiled.table()) {
    io.err << "obc convert: " << *table << ": the rule source did not compile\n";
    return kExitFailure;
  }
  if (ObcLoadBinaryFile(compiled.table()->c_str()) != 1) {
    io.err << "obc convert: " << *table << ": not a rule table that can be loaded\n";
    return kExitFailure;
  }
  const std::vector<std::string>& files = a.positionals();
  const bool bar = &io.err == &std::cerr && isatty(STDERR_FILENO) != 0;
  g_bar.err = &io.err;
  g_bar.start = std::chrono::steady_clock::now();
  g_bar.last = {};
  const int32_t done = ObcConvertFile(files[0].c_str(), files[1].c_str(), files[2].c_str(),
                                      bar ? ShowProgress : nullptr, bar ? 1 : 0,
                                      a.Has("--form-feeds") ? 1 : 0, width);
  ObcCloseBinaryFile();
  if (done != 1) {
    io.err << "obc convert: cannot convert " << files[0] << " into " << files[1] << " and "
           << files[2] << "\n";
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace

const Command kConvertCommand = {
    "convert", "translate a text file into braille text and cell files", kUsage, RunConvert};

}  // namespace obc::cli

// obc compile: a rule source to a rule table, with the compile error log on
// standard error.
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "commands.h"
#include "rule_source_compile.h"

namespace obc::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: obc compile SOURCE [-o OUTPUT] [--library FOLDER]\n"
    "\n"
    "Compiles the rule source SOURCE into a rule table: OUTPUT, or SOURCE with\n"
    "its extension replaced by .obk. Errors and warnings of the compile are\n"
    "printed to standard error, one record a line; warnings are marked. A failed\n"
    "compile leaves an existing output marked invalid.\n"
    "\n"
    "Options:\n"
    "  -o, --output OUTPUT  where to write the rule table\n"
    "  --library FOLDER     where `library` lines find their files (default: the\n"
    "                       folder of the obc program, beside its codeset.dat)\n"
    "\n"
    "Exit status: 0 when the table was written (also after a warning), 1 when\n"
    "the compile failed.\n";

// Sources from this size on show a progress bar on a terminal.
constexpr std::uintmax_t kLongSource = 256 * 1024;

int RunCompile(std::span<const std::string> args, Streams& io) {
  const Arguments a(args, {"-o", "--output", "--library"});
  if (!a.error().empty()) return UsageError(kCompileCommand, a.error(), io);
  if (a.positionals().size() != 1) return UsageError(kCompileCommand, "expected one SOURCE", io);
  const std::string source = a.positionals()[0];
  const std::optional<std::string> output = a.Value({"-o", "--output"});

  std::error_code ignored;
  ToolCompile compile;
  compile.source = source;
  compile.output = output.value_or("");
  compile.library = a.Value({"--library"}).value_or("");
  compile.progress_bar = &io.err == &std::cerr && isatty(STDERR_FILENO) != 0 &&
                         std::filesystem::file_size(source, ignored) >= kLongSource;
  const std::optional<std::string> written = CompileForTool(compile, io);
  if (!written) {
    io.err << "obc compile: " << source << ": the compile failed\n";
    return kExitFailure;
  }
  io.out << *written << "\n";
  return kExitSuccess;
}

}  // namespace

const Command kCompileCommand = {"compile", "compile a rule source into a rule table", kUsage,
                                 RunCompile};

}  // namespace obc::cli

// obc compile: a rule source to a rule table, with the compile error log on
// standard error.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <ostream>
#include <sstream>

#include "codesets/codeset_file_path.h"
#include "codesets/codeset_file_reader.h"
#include "commands.h"
#include "compiler/compile_error_log.h"
#include "compiler/rule_interpreter.h"
#include "obc64/obc64.h"
#include "platform/paths.h"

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

std::ostream* g_bar = nullptr;
int g_last_percent = -1;

int32_t ShowProgress(int32_t position, int32_t total, int32_t) {
  if (g_bar == nullptr || total <= 0) return 1;
  const int percent = static_cast<int>(int64_t{position} * 100 / total);
  if (percent == g_last_percent) return 1;
  g_last_percent = percent;
  constexpr int kWidth = 40;
  const int filled = percent * kWidth / 100;
  *g_bar << "\rcompiling [" << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(kWidth - filled), ' ') << "] " << percent << "%"
         << std::flush;
  return 1;
}

int RunCompile(std::span<const std::string> args, Streams& io) {
  const Arguments a(args, {"-o", "--output", "--library"});
  if (!a.error().empty()) return UsageError(kCompileCommand, a.error(), io);
  if (a.positionals().size() != 1) return UsageError(kCompileCommand, "expected one SOURCE", io);
  const std::string source = a.positionals()[0];
  const std::optional<std::string> output = a.Value({"-o", "--output"});

  const std::string codeset_path = codesets::CodeSetFilePath();
  // The interpreter reads the code set's kind from codeset.dat; write it when
  // it is missing (as the code set exports do).
  codesets::CheckCodeSetFile(codeset_path, 65001);
  const std::string library =
      a.Value({"--library"}).value_or(std::string(platform::FolderPart(codeset_path)));

  std::error_code ignored;
  const bool bar = &io.err == &std::cerr && isatty(STDERR_FILENO) != 0 &&
                   std::filesystem::file_size(source, ignored) >= kLongSource;
  g_bar = bar ? &io.err : nullptr;
  g_last_percent = -1;
  const char* written =
      ObcCompileEx(source.c_str(), output ? output->c_str() : nullptr, bar ? ShowProgress : nullptr,
                   0, codeset_path.c_str(), library.c_str());
  if (bar) io.err << "\n";
  g_bar = nullptr;

  std::istringstream log(compiler::CompileErrorLogText());
  std::string record;
  const std::string warning = "Error: " + std::to_string(compiler::kWarningRuleOrder) + ".";
  while (std::getline(log, record)) {
    if (record.rfind(warning, 0) == 0) io.err << "warning: ";
    io.err << record << "\n";
  }
  if (written == nullptr) {
    io.err << "obc compile: " << source << ": the compile failed\n";
    return kExitFailure;
  }
  io.out << written << "\n";
  return kExitSuccess;
}

}  // namespace

const Command kCompileCommand = {"compile", "compile a rule source into a rule table", kUsage,
                                 RunCompile};

}  // namespace obc::cli

// obc convert: translates a text file into a braille text file and an
// at-coded cell file, kept line for line in step.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <ostream>

#include "commands.h"
#include "engine/file_conversion.h"
#include "frame/library_state.h"
#include "obc64/obc64.h"
#include "progress_line.h"
#include "rule_source_compile.h"
#include "table_problem.h"
#include "table_search.h"
#include "tool_files.h"

namespace obc::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: obc convert -t TABLE [--width N] [--form-feeds] [--line-ends MODE]\n"
    "                   INPUT TEXT_OUT CELL_OUT\n"
    "\n"
    "Translates the text file INPUT with the rule table TABLE (a compiled table,\n"
    "a table name, see 'obc tables', or a rule source) and writes the braille\n"
    "text to TEXT_OUT and the at-coded cells (0x40 + cell) to CELL_OUT. Both are\n"
    "broken into lines of at most N characters at blanks, and line n of one\n"
    "belongs to line n of the other. The outputs appear only when the whole\n"
    "conversion succeeded (until then they are written under temporary names),\n"
    "and neither may be INPUT or TABLE. On a terminal, standard error shows the\n"
    "progress.\n"
    "\n"
    "Options:\n"
    "  -t, --table TABLE  the rule table, its name or its source\n"
    "  --width N          the line width, at least 1 (default 40)\n"
    "  --form-feeds       merge white space between form feeds\n"
    "  --line-ends MODE   how INPUT's lines end: crlf (CR LF; a bare line feed\n"
    "                     stays inside its line), lf (LF, as on Linux), or auto\n"
    "                     (the default: crlf when INPUT holds a CR LF, else lf).\n"
    "                     The outputs get the same line ends\n";

// The input is searched for a CR LF in blocks of this size, as small as
// the conversion's own read blocks: a larger block, fresh memory that the
// reads fill, made the search a millisecond slower on 5 MB.
constexpr std::size_t kScanBlockBytes = 64 * 1024;

// The bar of the running conversion on standard error.
class ProgressBar {
 public:
  explicit ProgressBar(std::ostream& err) : err_(err) {}

  bool Show(uint64_t read, uint64_t total) {
    const auto now = std::chrono::steady_clock::now();
    const bool end = read == 0;
    // A redraw every 100 ms is enough to read and keeps the terminal cheap.
    if (!end && now - last_ < std::chrono::milliseconds(100)) return true;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    err_ << ProgressLine(end ? total : read, total, seconds);
    if (end) err_ << "\n";
    err_.flush();
    return true;
  }

 private:
  std::ostream& err_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last_;
};

// Whether the file at `path` holds a CR LF; nothing after printing why it
// cannot be read.
std::optional<bool> HoldsCrLf(const std::string& path, Streams& io) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    FileFailure("convert", path, SystemReason(errno), io);
    return std::nullopt;
  }
  std::string block(kScanBlockBytes, '\0');
  bool found = false, after_cr = false;
  std::size_t got = 0;
  while (!found && (got = std::fread(block.data(), 1, block.size(), f)) > 0) {
    const std::string_view bytes(block.data(), got);
    found = (after_cr && bytes[0] == '\n') || bytes.find("\r\n") != std::string_view::npos;
    after_cr = bytes.back() == '\r';
  }
  const int error = std::ferror(f) != 0 ? errno : 0;
  std::fclose(f);
  if (error != 0) {
    FileFailure("convert", path, SystemReason(error), io);
    return std::nullopt;
  }
  return found;
}

int RunConvert(std::span<const std::string> args, Streams& io) {
  const Arguments a(args, {"-t", "--table", "--width", "--line-ends"}, {"--form-feeds"});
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
  const std::string line_ends = a.Value({"--line-ends"}).value_or("auto");
  if (line_ends != "auto" && line_ends != "crlf" && line_ends != "lf") {
    return UsageError(kConvertCommand, "--line-ends takes auto, crlf or lf", io);
  }
  const std::vector<std::string>& files = a.positionals();
  const std::string& input = files[0];
  if (const std::optional<std::string> problem = InputProblem(input, true)) {
    return FileFailure("convert", input, *problem, io);
  }
  {
    // The conversion reads bytes in the table's code set; UTF-16 would come
    // out as garbage.
    char head[2] = {};
    std::FILE* f = std::fopen(input.c_str(), "rb");
    const std::size_t got = f != nullptr ? std::fread(head, 1, 2, f) : 0;
    if (f != nullptr) std::fclose(f);
    const std::string_view mark(head, got);
    if (mark == "\xFF\xFE" || mark == "\xFE\xFF") {
      return FileFailure("convert", input,
                         "UTF-16 text; convert it to UTF-8 first (obc codeset convert)", io);
    }
  }
  const std::string table_path = ResolveTable(*table);
  if (const std::optional<std::string> clash =
          OutputOverInput({input, table_path}, {files[1], files[2]})) {
    return FileFailure("convert", "refused", *clash, io);
  }
  const TableFromPath compiled("convert", *table, io);
  if (!compiled.table()) return kExitFailure;
  if (MarkedAsFailedCompile(*compiled.table()) ||
      ObcLoadBinaryFile(compiled.table()->c_str()) != 1) {
    return FileFailure("convert", *compiled.table(), TableProblem(*compiled.table()), io);
  }

  // The outputs get the line ends of the input.
  bool lf = line_ends == "lf";
  if (line_ends == "auto") {
    const std::optional<bool> crlf = HoldsCrLf(input, io);
    if (!crlf) {
      ObcCloseBinaryFile();
      return kExitFailure;
    }
    lf = !*crlf;
  }
  for (const std::string& output : {files[1], files[2]}) {
    struct stat status {};
    if (::stat(output.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
      ObcCloseBinaryFile();
      return FileFailure("convert", output, "not a regular file; the outputs are files", io);
    }
  }
  ReplacingFile text_out(files[1]), cell_out(files[2]);
  if (!text_out.Create() || !cell_out.Create()) {
    ObcCloseBinaryFile();
    const ReplacingFile& failed = !text_out.error().empty() ? text_out : cell_out;
    return FileFailure("convert", failed.path(), failed.error(), io);
  }

  FileConversion request;
  request.input_path = input;
  request.text_path = text_out.temporary();
  request.cell_path = cell_out.temporary();
  request.width = static_cast<std::size_t>(width);
  request.line_feed_lines = lf;
  request.crlf_output = !lf;
  ProgressBar bar(io.err);
  FileProgress progress;
  if (&io.err == &std::cerr && isatty(STDERR_FILENO) != 0) {
    progress = [&bar](uint64_t read, uint64_t total) { return bar.Show(read, total); };
  }
  const Result<FileConversionResult> done = ConvertFile(
      request, HandleLineTranslator(State().last_handle, a.Has("--form-feeds")), progress);
  ObcCloseBinaryFile();
  if (!done.ok() || *done != FileConversionResult::kDone) {
    io.err << "obc convert: cannot convert " << input << " into " << files[1] << " and " << files[2]
           << "\n";
    return kExitFailure;
  }
  for (ReplacingFile* out : {&text_out, &cell_out}) {
    if (!out->Commit()) return FileFailure("convert", out->path(), out->error(), io);
  }
  return kExitSuccess;
}

}  // namespace

const Command kConvertCommand = {
    "convert", "translate a text file into braille text and cell files", kUsage, RunConvert};

}  // namespace obc::cli

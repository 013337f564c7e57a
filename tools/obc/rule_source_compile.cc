#include "rule_source_compile.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "base/little_endian.h"
#include "codesets/codeset_file_path.h"
#include "codesets/codeset_file_reader.h"
#include "compiler/compile_error_log.h"
#include "compiler/rule_interpreter.h"
#include "obc64/obc64.h"
#include "platform/paths.h"
#include "platform/temp_files.h"
#include "tables/rule_table_format.h"

namespace obc::cli {

namespace {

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

}  // namespace

std::optional<std::string> CompileForTool(const ToolCompile& compile, Streams& io) {
  const std::string codeset_path = codesets::CodeSetFilePath();
  // The interpreter reads the code set's kind from codeset.dat; write it when
  // it is missing (as the code set exports do).
  codesets::CheckCodeSetFile(codeset_path, 65001);
  const std::string library =
      compile.library.empty() ? std::string(platform::FolderPart(codeset_path)) : compile.library;
  g_bar = compile.progress_bar ? &io.err : nullptr;
  g_last_percent = -1;
  const char* written = ObcCompileEx(
      compile.source.c_str(), compile.output.empty() ? nullptr : compile.output.c_str(),
      compile.progress_bar ? ShowProgress : nullptr, 0, codeset_path.c_str(), library.c_str());
  if (compile.progress_bar) io.err << "\n";
  g_bar = nullptr;

  std::istringstream log(compiler::CompileErrorLogText());
  const std::string warning = "Error: " + std::to_string(compiler::kWarningRuleOrder) + ".";
  for (std::string record; std::getline(log, record);) {
    if (record.rfind(warning, 0) == 0) io.err << "warning: ";
    io.err << record << "\n";
  }
  if (written == nullptr) return std::nullopt;
  return std::string(written);
}

bool IsCompiledTable(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  unsigned char head[4] = {};
  const bool read = std::fread(head, 1, sizeof head, f) == sizeof head;
  std::fclose(f);
  return read && le::Get32(head) == format::kMagic;
}

TableFromPath::TableFromPath(const std::string& path, Streams& io) {
  if (IsCompiledTable(path) || !std::filesystem::is_regular_file(path)) {
    table_ = path;  // a table, or nothing to compile: the loader says what is wrong
    return;
  }
  const std::optional<std::string> temporary = platform::CreateTempFile("", "obc");
  if (!temporary) {
    io.err << "obc: cannot create a temporary file for the compiled table\n";
    return;
  }
  temporary_ = *temporary;
  table_ = CompileForTool({path, temporary_, "", false}, io);
}

TableFromPath::~TableFromPath() {
  if (!temporary_.empty()) std::remove(temporary_.c_str());
}

}  // namespace obc::cli

// Random and mutated rule sources through the whole compiler, source file to
// rule table file: every stage, the interpreter and the writer. A table that
// the compile reports as written must pass the reader's validation, and
// translate the same with and without its context filters
// (filters_differential.h).
//
// Each input is compiled from a private folder with its own codeset.dat. The
// progress callback ends a compile that runs longer than a few seconds, so
// no input can hang the target; inputs are capped in size. Inputs that name
// device or process files are skipped: an `include` of an endless file is a
// property of the file system, not of the compiler.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "codesets/codeset_file_writer.h"
#include "filters_differential.h"
#include "platform/capturing_message_host.h"
#include "obc64/obc64.h"
#include "base/file_bytes.h"
#include "format/rule_table_reader.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxInput = 64 * 1024;
constexpr auto kTimeLimit = std::chrono::seconds(5);

std::chrono::steady_clock::time_point g_deadline;

int32_t UntilDeadline(int32_t, int32_t, int32_t) {
  return std::chrono::steady_clock::now() < g_deadline ? 1 : 0;
}

struct Folder {
  Folder() {
    path = (fs::temp_directory_path() / ("obc-compile-fuzz-" + std::to_string(getpid()))).string();
    fs::create_directories(path);
    codeset = path + "/codeset.dat";
    if (!obc::codesets::WriteCodeSetFile(codeset)) std::abort();
  }
  std::string path;
  std::string codeset;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const Folder folder;
  if (size > kMaxInput) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (const std::string_view device : {"/dev", "/proc", "/sys"}) {
    if (input.find(device) != std::string_view::npos) return 0;
  }
  const std::string source = folder.path + "/rules.txt";
  const std::string output = folder.path + "/rules.obk";
  std::error_code ignored;
  fs::remove(output, ignored);
  std::ofstream(source, std::ios::binary).write(input.data(), static_cast<std::streamsize>(size));

  g_deadline = std::chrono::steady_clock::now() + kTimeLimit;
  const std::string library = folder.path + "/";
  const char* written = ObcCompileEx(source.c_str(), output.c_str(), UntilDeadline, 0,
                                     folder.codeset.c_str(), library.c_str());
  if (written != nullptr) {
    obc::Result<std::string> bytes = obc::ReadFileBytes(output);
    if (!bytes.ok()) std::abort();
    if (!obc::format::ReadRuleTable(obc::le::ByteView(*bytes)).ok()) std::abort();
    static platform::CapturingMessageHost* messages = new platform::CapturingMessageHost();
    messages->Clear();
    obc::State().options_word = 0;
    if (obc::TranslationHandle* handle = fuzzing::LoadWithList(*bytes)) {
      fuzzing::TranslateWithAndWithoutFilters(handle, *bytes);
      obc::CloseHandle(handle);
      obc::State().last_handle = nullptr;
    }
  }
  return 0;
}

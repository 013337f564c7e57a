// The code set a rule source declares, and the conversion of a rule source
// to UTF-8: the exports that read a source with its include and library
// lines resolved.
#include <exception>
#include <string>

#include "codesets/source_codeset.h"
#include "codesets/source_file_to_utf8.h"
#include "compiler/define_lookup.h"
#include "obc64/obc64.h"
#include "platform/paths.h"

namespace obc::codesets {
namespace {

constexpr int32_t kNoDeclaration = -1;
constexpr int32_t kSourceUnreadable = -2;

int32_t SourceCodeset(const char* library_folder, const char* source_path) {
  if (source_path == nullptr || *source_path == '\0') return kSourceUnreadable;
  const std::string path = platform::ToNativeSeparators(source_path);
  if (!compiler::FileSystemAccess().Read(path)) return kSourceUnreadable;
  const std::optional<std::string> text =
      compiler::ReadIncludedSource(library_folder != nullptr ? library_folder : "", path);
  if (!text) return kNoDeclaration;
  return FindDeclaredCodeSet(
      *text, [&](std::string_view name) { return compiler::LookUpDefine(*text, name); });
}

bool Given(const char* text) { return text != nullptr && *text != '\0'; }

}  // namespace
}  // namespace obc::codesets

extern "C" {

OBC_EXPORT int32_t ObcSourceCodeset(const char* library_folder, const char* source_path) {
  try {
    return obc::codesets::SourceCodeset(library_folder, source_path);
  } catch (const std::exception&) {
    return obc::codesets::kNoDeclaration;
  }
}

OBC_EXPORT int32_t ObcSourceFileToUtf8(const char* codeset_path, const char* library_folder,
                                       const char* source_path, const char* output_path,
                                       const char* log_path) {
  using namespace obc::codesets;
  try {
    if (!Given(codeset_path) || library_folder == nullptr || !Given(source_path) ||
        !Given(output_path)) {
      return 0;
    }
    const int32_t code_set = SourceCodeset(library_folder, source_path);
    if (code_set < 0) return 0;
    return ConvertSourceFileToUtf8(codeset_path, source_path, output_path, log_path, code_set) ? 1
                                                                                               : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

}  // extern "C"

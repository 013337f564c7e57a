// The compile exports: ObcCompileEx and its two partners over the compile
// pipeline, and the validity test of a compiled file.
#include <exception>
#include <string>

#include "codesets/codeset_file_path.h"
#include "codesets/rule_file_spec.h"
#include "compiler/compile_error_log.h"
#include "compiler/compile_pipeline.h"
#include "obc64/obc64.h"
#include "platform/paths.h"

namespace obc::compiler {
namespace {

// The derived output path handed to callers (valid until the next compile).
std::string& OutputBuffer() {
  static std::string buffer;
  return buffer;
}

const char* Compile(const char* source, const char* output, ObcProgressCallback callback,
                    int32_t user_value, const std::string& codeset_path,
                    const std::string& library_folder) {
  if (source == nullptr || *source == '\0') return nullptr;
  CompileRequest request;
  request.source_path = source;
  if (output != nullptr) request.output_path = output;
  request.callback = callback;
  request.user_value = user_value;
  request.codeset_path = codeset_path;
  request.library_folder = library_folder;
  std::optional<std::string> written = CompileRuleSource(request);
  if (!written) return nullptr;
  if (output != nullptr && *output != '\0') return output;
  OutputBuffer() = *written;
  return OutputBuffer().c_str();
}

const char* CompileBesideExecutable(const char* source, const char* output,
                                    ObcProgressCallback callback, int32_t user_value) {
  const std::string codeset_path = codesets::CodeSetFilePath();
  const std::string folder(platform::FolderPart(codeset_path));
  return Compile(source, output, callback, user_value, codeset_path, folder);
}

}  // namespace
}  // namespace obc::compiler

extern "C" {

OBC_EXPORT const char* ObcCompileEx(const char* source_path, const char* output_path,
                                    ObcProgressCallback callback, int32_t user_value,
                                    const char* codeset_path, const char* library_folder) {
  try {
    return obc::compiler::Compile(source_path, output_path, callback, user_value,
                                  codeset_path != nullptr ? codeset_path : "",
                                  library_folder != nullptr ? library_folder : "");
  } catch (const std::exception&) {
    return nullptr;
  }
}

OBC_EXPORT const char* ObcCompile(const char* source_path, const char* output_path,
                                  ObcProgressCallback callback, int32_t user_value) {
  try {
    return obc::compiler::CompileBesideExecutable(source_path, output_path, callback, user_value);
  } catch (const std::exception&) {
    return nullptr;
  }
}

OBC_EXPORT const char* ObcCompileNew(const char* source_path, const char* output_path,
                                     ObcProgressCallback callback, int32_t user_value) {
  return ObcCompile(source_path, output_path, callback, user_value);
}

OBC_EXPORT int32_t ObcValidateObk(const char* path) {
  try {
    if (path == nullptr || *path == '\0') return 0;
    const obc::codesets::RuleFileSpecItem rule_spec = obc::codesets::ParseRuleFileSpec(path, 0);
    const std::string file = rule_spec.text.empty() ? std::string(path) : rule_spec.text;
    return obc::compiler::ValidateCompiledFile(platform::ToNativeSeparators(file));
  } catch (const std::exception&) {
    return 0;
  }
}

}  // extern "C"

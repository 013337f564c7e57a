#include "embedded/function_library_retry.h"

#include "embedded/embedded_paths.h"
#include "embedded/extraction.h"
#include "platform/paths.h"

namespace obc::embedded {

LoadedFunctionLibrary LoadFunctionLibraryOrExtract(const std::string& table_path,
                                                   std::string_view recorded_name,
                                                   const char* entry_name, std::string* error) {
  const std::string path = FunctionLibraryPath(recorded_name, table_path);
  LoadedFunctionLibrary library = LoadedFunctionLibrary::Load(path, entry_name, error);
  if (library.bound() || platform::LastSeparator(recorded_name) != std::string_view::npos ||
      !SafeFileName(recorded_name)) {
    return library;
  }

  // The library is the last dependent file of a table that names one.
  const std::optional<ExtractedNames> names =
      ExtractedFileNames(table_path, FileKind::kDependents, {});
  if (!names || names->names.empty() || names->names.back() != recorded_name) return library;
  const std::size_t last = names->names.size() - 1;
  ExtractRequest request;
  request.rule_path = table_path;
  request.kind = FileKind::kDependents;
  request.mode = kOverwriteIfOlder;
  request.path_of = [&](std::size_t i, const EmbeddedFile&) {
    return i == last ? path : std::string();
  };
  request.decide = [&](std::size_t i, const std::string&) -> std::optional<bool> {
    if (i != last) return false;
    return std::nullopt;
  };
  if (!ExtractFiles(request).done) return library;
  return LoadedFunctionLibrary::Load(path, entry_name, error);
}

}  // namespace obc::embedded

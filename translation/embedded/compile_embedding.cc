#include "embedded/compile_embedding.h"

#include <cstring>
#include <memory>

#include "embedded/exchange_record.h"
#include "platform/paths.h"

namespace obc::embedded {

CompileEmbedding EmbedCompiledFiles(const std::string& rule_path, const std::string& source_path,
                                    const compiler::IncludedFiles& records,
                                    std::span<const std::string> dependent_paths) {
  CompileEmbedding result;
  {
    const CompileRecordsScope scope(&records);
    auto record = std::make_unique<ObcExchangeRecord>();
    std::memset(record.get(), 0, sizeof *record);
    CopyToField(rule_path, record->rule_file_path, OBC_EXCHANGE_PATH_SIZE);
    CopyToField(source_path, record->source_path, OBC_EXCHANGE_PATH_SIZE);
    record->path_function = &DefaultPathFunction;
    EmbedRequest request;
    request.rule_path = rule_path;
    request.kind = FileKind::kSources;
    result.sources_intact = EmbedWithRecord(request, record.get());
  }
  EmbedRequest request;
  request.rule_path = rule_path;
  request.kind = FileKind::kDependents;
  request.path_of = [dependent_paths](std::size_t i, const EmbeddedFile&) {
    return i < dependent_paths.size() ? dependent_paths[i] : std::string();
  };
  result.dependents_intact = EmbedFiles(request).intact;
  return result;
}

std::string DependentFilePath(std::string_view source_folder, std::string_view name) {
  if (platform::LastSeparator(name) != std::string_view::npos) return std::string(name);
  return platform::JoinPath(source_folder, name);
}

}  // namespace obc::embedded

#include "embedded/embedded_paths.h"

#include "platform/paths.h"

namespace obc::embedded {

std::optional<std::string> SafeFileName(std::string_view stored) {
  const std::string_view name = platform::FileNamePart(stored);
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  return std::string(name);
}

std::string FolderOrRuleFolder(std::string_view folder, std::string_view rule_path) {
  if (!folder.empty()) return std::string(folder);
  return std::string(platform::FolderPart(rule_path));
}

std::optional<std::string> FilePathIn(std::string_view folder, std::string_view stored) {
  const std::optional<std::string> name = SafeFileName(stored);
  if (!name) return std::nullopt;
  return platform::JoinPath(folder, *name);
}

std::string MainSourceName(std::string_view rule_path, std::string_view stored) {
  const std::string_view rule_name = platform::FileNamePart(rule_path);
  return platform::ReplaceExtension(rule_name, platform::ExtensionPart(stored));
}

}  // namespace obc::embedded

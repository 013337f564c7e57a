#include "platform/paths.h"

namespace platform {

std::size_t LastSeparator(std::string_view path) { return path.find_last_of("/\\"); }

std::string_view FolderPart(std::string_view path) {
  const std::size_t at = LastSeparator(path);
  return at == std::string_view::npos ? std::string_view() : path.substr(0, at + 1);
}

std::string_view FileNamePart(std::string_view path) {
  const std::size_t at = LastSeparator(path);
  return at == std::string_view::npos ? path : path.substr(at + 1);
}

std::string_view ExtensionPart(std::string_view path) {
  const std::string_view name = FileNamePart(path);
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string ReplaceExtension(std::string_view path, std::string_view extension) {
  const std::string_view current = ExtensionPart(path);
  std::string result(path.substr(0, path.size() - current.size()));
  result += extension;
  return result;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string result(folder);
  if (!result.empty() && !IsPathSeparator(result.back())) result += kPathSeparator;
  result += name;
  return result;
}

std::string ToNativeSeparators(std::string_view path) {
  std::string result(path);
  for (char& c : result) {
    if (c == '\\') c = kPathSeparator;
  }
  return result;
}

}  // namespace platform

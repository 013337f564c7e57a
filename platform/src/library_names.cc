#include "platform/library_names.h"

#include "platform/paths.h"

namespace platform {

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  const std::string_view tail = text.substr(text.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

}  // namespace

std::string LibraryFileName(std::string_view windows_name) {
  if (windows_name.ends_with(".so")) return std::string(windows_name);
  const std::string_view folder = FolderPart(windows_name);
  std::string_view base = FileNamePart(windows_name);
  if (EndsWithNoCase(base, ".dll")) base.remove_suffix(4);

  std::string result = ToNativeSeparators(folder);
  result += "lib";
  for (char c : base) {
    result += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  result += ".so";
  return result;
}

}  // namespace platform

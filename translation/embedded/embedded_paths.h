// Where the copy of an embedded file lives on disk.
//
// Names come from the rule table, which is outside input: a name is used
// only by its part after the last separator, and a name whose part is empty,
// "." or ".." names no file at all, so that nothing is ever read, written or
// deleted outside the folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace obc::embedded {

// The stored name without its folder part; nothing when that part is empty,
// "." or "..".
std::optional<std::string> SafeFileName(std::string_view stored);

// The folder an empty folder argument stands for: the rule file's own
// (empty when its path has no folder part: the current folder).
std::string FolderOrRuleFolder(std::string_view folder, std::string_view rule_path);

// folder joined with the safe name; nothing for an unsafe name.
std::optional<std::string> FilePathIn(std::string_view folder, std::string_view stored);

// The name the main source is extracted under: the rule file's name with the
// stored name's extension ("en.obk" and "source.txt" give "en.txt").
std::string MainSourceName(std::string_view rule_path, std::string_view stored);

}  // namespace obc::embedded

// Path helpers.
//
// Names that come from rule files, rule sources, setup files and callers may
// use either separator, so splitting accepts both `\` and `/`. Paths built
// here always join with `/`.
#pragma once

#include <string>
#include <string_view>

#include "platform/export.h"

namespace platform {

inline constexpr char kPathSeparator = '/';

inline constexpr bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

// Index of the last separator, or npos.
PLATFORM_API std::size_t LastSeparator(std::string_view path);

// The folder part including its final separator ("a/b/" of "a/b/c.txt"); empty
// when the path has no separator.
PLATFORM_API std::string_view FolderPart(std::string_view path);

// The name after the last separator ("c.txt" of "a\\b/c.txt").
PLATFORM_API std::string_view FileNamePart(std::string_view path);

// The extension of the file name part including its period (".txt"), or empty.
PLATFORM_API std::string_view ExtensionPart(std::string_view path);

// The path with the extension of its file name part replaced (or appended when
// it has none). `extension` includes its period.
PLATFORM_API std::string ReplaceExtension(std::string_view path, std::string_view extension);

// folder + "/" + name; no separator is added when the folder is empty or
// already ends in one.
PLATFORM_API std::string JoinPath(std::string_view folder, std::string_view name);

// The path with every `\` turned into `/`.
PLATFORM_API std::string ToNativeSeparators(std::string_view path);

}  // namespace platform

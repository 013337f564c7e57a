// Reading values out of a rule source without compiling it: the numeric value
// of a define (the code set of a source names its number through a define)
// and the values of any keyword lines, for callers outside the compiler.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/include_files.h"

namespace obc::compiler {

// The source at `path` with its inclusions resolved (source folder: the
// source's own folder; `library` lines from `library_folder`). Nothing when
// the source cannot be read or its inclusion fails.
std::optional<std::string> ReadIncludedSource(std::string_view library_folder,
                                              std::string_view path,
                                              SourceFileAccess* files = nullptr);

// The value of the first line "define NAME..." of `included_text` (a text
// whose inclusions are resolved): blanks and tabs around the line dropped,
// the word "define", optional blanks or tabs, then `name`, ended by a blank,
// a tab, "=" or the line end; the value is the decimal number after an
// optional "=" and blanks.
// -1 when no line matches.
int32_t LookUpDefine(std::string_view included_text, std::string_view name);

// The same on the source at `path`, its inclusions resolved first (source
// folder: the source's own folder). -1 also when the source cannot be read.
int32_t LookUpDefineInFile(std::string_view library_folder, std::string_view path,
                           std::string_view name, SourceFileAccess* files = nullptr);

// The values of the lines of a source that begin with `keyword` (when given)
// and then `name`, as ObcGetDefinition collects them: nothing when the
// source cannot be read.
struct DefinitionLines {
  std::string included_text;        // the source with its inclusions resolved
  std::vector<std::string> values;  // in source order
};
std::optional<DefinitionLines> ReadDefinitionLines(std::string_view library_folder,
                                                   std::string_view path, const char* keyword,
                                                   std::string_view name,
                                                   SourceFileAccess* files = nullptr);

// A text value without one pair of enclosing quotes (the closing one only
// when no odd number of backslashes escapes it).
std::string WithoutQuotes(std::string_view value);

// The number a value stands for in the number modes: "0" is 0, a value that
// reads as a non-zero number is that number, otherwise the value names a
// define of `included_text` with a non-negative value; nothing otherwise.
std::optional<int32_t> DefinitionNumber(std::string_view value, std::string_view included_text);

}  // namespace obc::compiler

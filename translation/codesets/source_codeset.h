// The code set that a rule source declares, found in the source's text after
// its include and library lines have been resolved.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace obc::codesets {

// Looks up the value of a define by name: 0 or more when found, -1 when not.
using DefineLookup = std::function<int32_t(std::string_view name)>;

// Scans `included_text` line by line for a line that begins (after leading
// blanks and tabs) with "charset" or "codeset", optionally followed by "=",
// and resolves its value: "0" gives 0, another number that number, a name
// the define's value. A name whose lookup fails lets the scan go on. The
// result is -1 when no declaration resolves.
int32_t FindDeclaredCodeSet(std::string_view included_text, const DefineLookup& lookup);

}  // namespace obc::codesets

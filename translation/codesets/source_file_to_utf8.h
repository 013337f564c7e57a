// Converting a rule source file to UTF-8, with its code set declaration
// rewritten to say UTF-8.
#pragma once

#include <cstdint>
#include <string_view>

namespace obc::codesets {

// Converts the source at `source_path`, whose declared code set is
// `code_set` (as FindDeclaredCodeSet gives it), to UTF-8 at `output_path`
// (which may be the source itself) using the tables of `codeset_path`.
// The first charset (or codeset) line is rewritten to name UTF-8; a define
// for UTF-8 is added after the source's own code set define when the source
// has none. A line with a character that the code set cannot express is left
// out and, with a log path, reported in the log. True when every line was
// converted; false also when an argument is empty, a file cannot be opened,
// or codeset.dat does not hold the code set.
bool ConvertSourceFileToUtf8(std::string_view codeset_path, std::string_view source_path,
                             std::string_view output_path, const char* log_path, int32_t code_set);

}  // namespace obc::codesets

// The description block of a rule source: the comment lines at the very top
// between two separator lines ("-" with "=" as its 3rd to 6th characters):
//
//   -=========================================
//   -Description: Grade 2 English
//   -Date: 2024-01-31
//   -=========================================
//
// Each comment line inside the block adds its text without the leading "-"
// (and with its line end as LF) to the description, which the compiler
// stores in the rule table.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace obc::compiler {

inline constexpr std::size_t kDescriptionLimit = 4090;

// The description text of `source` (at most 4090 bytes). The block ends at
// its second separator line or at the first line that does not begin with
// "-"; comment lines before the first separator are not part of it. A UTF-8
// byte-order mark before the first line is skipped.
std::string ReadDescriptionBlock(std::string_view source);

bool IsSeparatorLine(std::string_view line);

}  // namespace obc::compiler

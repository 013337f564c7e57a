// Rule file specifications: a rule table path, optionally in double quotes,
// followed by blank-separated parameter words name=value, for example
//
//   "/tables/my tables/en.obk" 1=5 @1="x" $0000000F
//
// The path ends at the last ".ob?" extension (? a lower-case letter) that is
// followed by the end of the text, a double quote, a blank or a tab.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace obc::codesets {

struct RuleFileSpecItem {
  std::string name;     // index n >= 1: the parameter's name; empty for the path
  std::string text;     // index 0: the path without quotes; n >= 1: the parameter's value
  int32_t count_a = 0;  // index 0: the number of '=' in the specification; n: the name as a number
  int32_t count_b = 0;  // index 0: the same count again; n: the value as a number
};

// Index 0 gives the path, index n >= 1 the n-th parameter word after it. An
// item with empty texts and counts 0 when no path is found or the parameter
// does not exist.
RuleFileSpecItem ParseRuleFileSpec(std::string_view rule_spec, int index);

// A decimal number as C's atoi reads it (leading blanks, a sign, digits;
// anything else ends it), saturated to 32 bits.
int32_t ReadDecimal(std::string_view text);

}  // namespace obc::codesets

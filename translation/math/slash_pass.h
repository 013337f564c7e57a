// Second pass of the math rewrite: fractions written with a slash become
// `\obcdiv{N}{D}`, with the order digit still to come from the fraction pass.
#pragma once

#include <string>

namespace obc::math {

// Converts every slash of the line, left to right, so `a/b/c` becomes a
// fraction whose numerator is the fraction of `a` and `b`. The numerator is
// what stands directly before the slash (a run of operand bytes, groups,
// `^`, `_` and `\`); the denominator likewise after it. Blanks around the
// slash are dropped; either part may be empty.
void SlashPass(std::string& line);

}  // namespace obc::math

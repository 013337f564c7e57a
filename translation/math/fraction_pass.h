// Fraction pass: every `\frac` and `\obcdiv` gets its order digit, which tells
// the braille rules which fraction indicators to write: `0` for a fraction
// with no fraction inside, `1` for one that holds such fractions, `2` for one
// that holds a fraction of order `1`, and so on. Fractions that stand
// directly side by side count as one stretch and share the outer orders.
#pragma once

#include <string>

namespace obc::math {

// `\frac` becomes `\obcfrac` + digit and `\obcdiv` becomes `\obcdiv` + digit;
// the groups after the names are left as written.
void FractionPass(std::string& line);

}  // namespace obc::math

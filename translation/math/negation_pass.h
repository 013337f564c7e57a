// Negation pass: `\not{\!X}` (a sign struck through) becomes `\obcnot{X}`.
#pragma once

#include <string>

namespace obc::math {

// Negations written directly one after another form one run and become one
// `\obcnot{...}` holding their contents in order. When a negation's brace
// does not close, the pass stops there and leaves the rest of the line,
// including a run not yet written, as it is.
void NegationPass(std::string& line);

}  // namespace obc::math

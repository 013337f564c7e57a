// Script pass: sub- and superscript levels. Braille writes scripts on the
// line of their base, so every change of level is shown with a level mark and
// the return to the base line with an indicator. The pass works out on which
// level each byte stands and writes:
//
//   - the level path (`^_`: a subscript inside a superscript) in place of the
//     mark of a script deeper than the first level;
//   - the level path again after a script end whose next byte stands in an
//     enclosing script, and after a terminator (punctuation, a comparison, a
//     spacing command, a line end) inside a script;
//   - `\obc5 ` where the base line resumes after a script, `\obc456 ` before
//     punctuation written as `\textrm{.}` or `\textbf{.}` there;
//   - `\obc246 ` for a comma inside a script;
//   - the digits and a filler in place of a subscript of digits on a single
//     letter (`+x_{1}y` becomes `+x1 y`).
#pragma once

#include <string>

#include "math/math_lists.h"

namespace obc::math {

void ScriptPass(std::string& line, const MathMatcher& lists);

}  // namespace obc::math

// Radical pass: every `\sqrt` gets its depth digit, `0` for an outermost
// radical and one more for each radical it stands in, so the braille rules can
// write the radical and termination indicators of the right depth.
#pragma once

#include <string>

namespace obc::math {

// `\sqrt` becomes `\obcsqrt` + digit; the degree group (`[...]`) and the
// radicand that follow are left as written.
void RadicalPass(std::string& line);

}  // namespace obc::math

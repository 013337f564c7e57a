// The syntax check: runs on the text after inclusion and continuation lines,
// before defines, so that its messages name the lines as written. Per line:
// bracket balance of "<>", "[]" and "()" outside string literals, three or
// four ";" in a rule tuple, braille symbols with rising dot digits and a
// lower-case "p", string literals closed on their line. Each line yields at
// most one record (number 800, the last error found in it).
#pragma once

#include <string_view>

namespace obc::compiler {

inline constexpr int kSyntaxErrorNumber = 800;

// True when the text has no syntax error; otherwise false after logging
// every line's error.
bool CheckRuleSyntax(std::string_view text);

}  // namespace obc::compiler

// Modifier pass: signs set over or under a base (`\overset{S}{B}`,
// `\underset{S}{B}`) become the tokens the braille rules write as modified
// expressions:
//
//   `\obcset ` base `\obcunr ` under part `\obcovr ` over part `\obccls `
//
// (each token 8 bytes, ending in a blank). Nested constructs are read into a
// tree, simplified at the root (an under inside an over, or the reverse,
// becomes one construct with both parts) and written; the written string is
// then flattened so that stacked modifiers follow their base one after
// another, the n-th level's part led by n copies of its token.
#pragma once

#include <string>

namespace obc::math {

// Rewrites every top-level construct of the line. A construct whose groups do
// not close stays as text; one with both groups empty is left as written.
void ModifierPass(std::string& line);

}  // namespace obc::math

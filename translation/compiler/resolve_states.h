// The state stage: `state`, `istate`, `gstate` and `lstate` declarations
// become defines, which the second define run then applies.
//
//   state NAME = [N, N, ...]    NAME = the bitwise OR of the numbers
//   istate ...                  removed, no effect
//   gstate NAME = [A, B, ...]   a field in byte 1 of the state word
//   lstate NAME = [A, B, ...]   a field in byte 2
//
// gstate and lstate each keep a running mask U over their declarations in
// source order. Member i of a declaration gets base + (U + 1) * i (base 256
// or 512), the group gets base + G with G the OR of its members' (U + 1) * i,
// and U becomes U | G. So two groups never share a bit of their byte:
//
//   gstate G1 = [A, B, C]   A = 256  B = 257  C = 258  G1 = 259   (U = 3)
//   gstate G2 = [D, E]      D = 256  E = 260           G2 = 260   (U = 7)
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace obc::compiler {

// The text with each declaration line replaced by its "define %s = %d" lines
// (position markers kept). Nothing when a declaration line ends before its
// name is complete.
std::optional<std::string> ResolveStates(std::string_view text);

}  // namespace obc::compiler

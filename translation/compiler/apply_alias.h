// The alias stage: with "alias LIST1 = LIST2", every string literal equal to
// the i-th string of LIST1 becomes the i-th string of LIST2, everywhere but
// in the `list` lines of LIST1 itself. The strings of a name are those of all
// `list` lines whose names begin with it, in order; literals compare as
// written (escapes not decoded). Only the source's last `alias` line counts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace obc::compiler {

// The replaced text; nothing when the text has no `alias` line (the text
// then stays as it is).
std::optional<std::string> ApplyAlias(std::string_view text);

}  // namespace obc::compiler

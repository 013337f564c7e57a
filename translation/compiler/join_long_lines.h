// Continuation lines: a line that begins with "+" continues the line before
// it. The previous line loses its line end and the "+" becomes one blank:
//
//   a            ->   a  b
//   + b
#pragma once

#include <string>
#include <string_view>

#include "compiler/compile_progress.h"

namespace obc::compiler {

// The text with its continuation lines joined. Lines are read with up to
// 16380 bytes.
std::string JoinLongLines(std::string_view text, StageProgress* progress = nullptr);

// The joining of the definition lookup: the "+" and the blanks and tabs after
// it become one blank.
std::string JoinContinuationsTight(std::string_view text);

}  // namespace obc::compiler

#include "math/math_rewrite.h"

#include <new>

#include "math/cleanup_pass.h"
#include "math/fraction_pass.h"
#include "math/modifier_pass.h"
#include "math/negation_pass.h"
#include "math/radical_pass.h"
#include "math/script_pass.h"
#include "math/slash_pass.h"

namespace obc::math {

bool NotationTurnsMathOn(std::string_view reference_text) { return reference_text == "Nemeth"; }

bool MathRewriteApplies(uint32_t format_version, uint32_t extended_flags) {
  return format_version >= kFirstMathVersion && (extended_flags & kExtendedFlagMath) != 0;
}

void RewriteMath(std::string& line, const MathTableData& table) {
  const MathMatcher lists(table);
  try {
    CleanupPass(line);
    SlashPass(line);
    FractionPass(line);
    RadicalPass(line);
    ScriptPass(line, lists);
    NegationPass(line);
    ModifierPass(line);
  } catch (const std::bad_alloc&) {
    // Each pass changes the line only through whole-string operations, so
    // what it holds now is the result of the passes before, or of part of one.
  }
}

}  // namespace obc::math

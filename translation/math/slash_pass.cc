#include "math/slash_pass.h"

#include <string_view>

#include "math/markup_scan.h"
#include "math/split_line.h"

namespace obc::math {

namespace {

// Start of the numerator that ends just before `end`.
std::size_t NumeratorStart(std::string_view line, std::size_t end) {
  std::size_t start = end;
  while (start > 0) {
    const char c = line[start - 1];
    if (const char opener = OpenerOf(c); opener != 0) {
      const std::size_t open = GroupStart(line, start - 1, opener, c);
      // A closer without its opener takes in everything up to the start.
      start = open == kNoPosition ? 0 : open;
    } else if (c == '^' || c == '_' || c == '\\') {
      --start;
    } else if (IsOperand(c)) {
      while (start > 0 && IsOperand(line[start - 1])) --start;
    } else {
      break;
    }
  }
  return start;
}

// End (exclusive) of the denominator that starts at `start`.
std::size_t DenominatorEnd(std::string_view line, std::size_t start) {
  std::size_t end = start;
  while (end < line.size()) {
    const char c = line[end];
    if (const char closer = CloserOf(c); closer != 0) {
      const std::size_t close = GroupEnd(line, end, c, closer);
      // An opener without its closer takes in the rest of the line.
      end = close == kNoPosition ? line.size() : close + 1;
    } else if (c == '^' || c == '_' || c == '\\') {
      ++end;
    } else if (IsOperand(c)) {
      while (end < line.size() && IsOperand(line[end])) ++end;
    } else {
      break;
    }
  }
  return end;
}

}  // namespace

void SlashPass(std::string& line) {
  constexpr std::string_view kOpen = "\\obcdiv{";
  if (line.find('/') == std::string::npos) return;
  // The front holds the converted text before the slash being looked at; the
  // back starts with that slash.
  SplitLine split(std::move(line), SplitLine::Cursor::kAtStart);
  std::size_t slash;
  while ((slash = split.back().find('/')) != std::string_view::npos) {
    split.MoveRight(slash);
    const std::string_view before = split.front();
    std::size_t numerator_end = before.size();
    while (numerator_end > 0 && IsBlank(before[numerator_end - 1])) --numerator_end;
    const std::size_t numerator_start = NumeratorStart(before, numerator_end);
    const std::string_view after = split.back();
    std::size_t denominator_start = 1;
    while (denominator_start < after.size() && IsBlank(after[denominator_start])) {
      ++denominator_start;
    }
    const std::size_t denominator_end = DenominatorEnd(after, denominator_start);

    std::string opening(kOpen);
    opening.append(before.substr(numerator_start, numerator_end - numerator_start));
    opening += "}{";
    split.TruncateFront(numerator_start);
    split.AppendFront(opening);
    // The slash and its blanks go; the denominator stays in the back, so that
    // slashes inside its groups are still to come.
    split.ReplaceBack(denominator_end, 0, "}");
    split.ReplaceBack(0, denominator_start, "");
  }
  line = split.Take();
}

}  // namespace obc::math

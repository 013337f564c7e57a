#include "math/slash_pass.h"

#include <string_view>

#include "math/markup_scan.h"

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
  std::size_t scan = 0;
  while ((scan = line.find('/', scan)) != std::string::npos) {
    const std::size_t slash = scan;
    std::size_t numerator_end = slash;
    while (numerator_end > 0 && IsBlank(line[numerator_end - 1])) --numerator_end;
    const std::size_t numerator_start = NumeratorStart(line, numerator_end);
    std::size_t denominator_start = slash + 1;
    while (denominator_start < line.size() && IsBlank(line[denominator_start])) {
      ++denominator_start;
    }
    const std::size_t denominator_end = DenominatorEnd(line, denominator_start);

    std::string fraction;
    fraction.reserve(kOpen.size() + (numerator_end - numerator_start) +
                     (denominator_end - denominator_start) + 3);
    fraction += kOpen;
    fraction.append(line, numerator_start, numerator_end - numerator_start);
    fraction += "}{";
    const std::size_t denominator_offset = fraction.size();
    fraction.append(line, denominator_start, denominator_end - denominator_start);
    fraction += '}';
    line.replace(numerator_start, denominator_end - numerator_start, fraction);
    // Slashes inside the denominator (in its groups) are still to come.
    scan = numerator_start + denominator_offset;
  }
}

}  // namespace obc::math

#include "math/cleanup_pass.h"

#include <string_view>

#include "math/markup_scan.h"

namespace obc::math {

void CleanupPass(std::string& line) {
  constexpr std::string_view kBraced = "{\\text{}}";
  constexpr std::string_view kBracketed = "[\\text{}]";
  std::size_t found = line.find("\\text{}");
  if (found == std::string::npos) return;
  std::string out;
  out.reserve(line.size());
  std::size_t copied = 0;
  while (found != std::string::npos) {
    // The opener stands one byte before `\text{}`.
    const std::size_t start = found == 0 ? std::string::npos : found - 1;
    std::string_view replacement;
    if (start != std::string::npos && StartsWithAt(line, start, kBraced)) {
      replacement = "{}";
    } else if (start != std::string::npos && StartsWithAt(line, start, kBracketed)) {
      replacement = "[]";
    }
    if (replacement.empty()) {
      found = line.find("\\text{}", found + 1);
      continue;
    }
    out.append(line, copied, start - copied);
    out += replacement;
    copied = start + kBraced.size();
    found = line.find("\\text{}", copied);
  }
  out.append(line, copied, std::string::npos);
  line = std::move(out);
}

}  // namespace obc::math

#include "math/cleanup_pass.h"

#include <string_view>

#include "math/markup_scan.h"

namespace obc::math {

void CleanupPass(std::string& line) {
  constexpr std::string_view kBraced = "{\\text{}}";
  constexpr std::string_view kBracketed = "[\\text{}]";
  std::string out;
  out.reserve(line.size());
  std::size_t i = 0;
  while (i < line.size()) {
    if (StartsWithAt(line, i, kBraced)) {
      out += "{}";
      i += kBraced.size();
    } else if (StartsWithAt(line, i, kBracketed)) {
      out += "[]";
      i += kBracketed.size();
    } else {
      out += line[i++];
    }
  }
  line = std::move(out);
}

}  // namespace obc::math

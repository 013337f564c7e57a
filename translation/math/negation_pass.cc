#include "math/negation_pass.h"

#include <algorithm>
#include <string_view>

#include "math/markup_scan.h"

namespace obc::math {

void NegationPass(std::string& line) {
  constexpr std::string_view kNot = "\\not{\\!";
  constexpr std::size_t kBrace = 4;  // offset of the `{` opened by `\not{`
  std::size_t i = line.find(kNot);
  if (i == std::string::npos) return;
  std::string out(line, 0, i);
  while (i < line.size()) {
    if (!StartsWithAt(line, i, kNot)) {
      const std::size_t next = std::min(line.find(kNot, i), line.size());
      out.append(line, i, next - i);
      i = next;
      continue;
    }
    std::string contents;
    std::size_t j = i;
    do {
      const std::size_t close = GroupEnd(line, j + kBrace, '{', '}');
      if (close == kNoPosition) {
        out.append(line, i, std::string::npos);
        line = std::move(out);
        return;
      }
      contents.append(line, j + kNot.size(), close - (j + kNot.size()));
      j = close + 1;
    } while (StartsWithAt(line, j, kNot));
    out += "\\obcnot{";
    out += contents;
    out += '}';
    // The byte that ended the run is copied without being looked at again.
    if (j < line.size()) out += line[j++];
    i = j;
  }
  line = std::move(out);
}

}  // namespace obc::math

#include "math/radical_pass.h"

#include <string_view>
#include <vector>

#include "math/markup_scan.h"
#include "math/nesting_depth.h"

namespace obc::math {

namespace {

constexpr std::string_view kSqrt = "\\sqrt";

// From the name past the degree group (when one follows directly) and the
// radicand's brace group; to the end of the line when a group does not close.
Extent RadicalExtent(std::string_view line, std::size_t pos) {
  std::size_t from = pos + kSqrt.size();
  if (from < line.size() && line[from] == '[') {
    const std::size_t degree_end = GroupEnd(line, from, '[', ']');
    if (degree_end == kNoPosition) return {pos, line.size()};
    from = degree_end + 1;
  }
  const std::size_t radicand_end = GroupEnd(line, from, '{', '}');
  if (radicand_end == kNoPosition) return {pos, line.size()};
  return {pos, radicand_end + 1};
}

}  // namespace

void RadicalPass(std::string& line) {
  std::vector<std::size_t> radicals;
  for (std::size_t i = line.find(kSqrt); i != std::string::npos;
       i = line.find(kSqrt, i + kSqrt.size())) {
    radicals.push_back(i);
  }
  if (radicals.empty()) return;

  std::vector<Extent> extents;
  extents.reserve(radicals.size());
  for (const std::size_t pos : radicals) extents.push_back(RadicalExtent(line, pos));
  const std::vector<uint32_t> depths = NestingDepths(line.size(), extents);

  std::string out;
  out.reserve(line.size() + 4 * radicals.size());
  std::size_t copied = 0;
  for (const std::size_t pos : radicals) {
    out.append(line, copied, pos - copied);
    out += "\\obcsqrt";
    out += NestingDigit(depths[pos]);
    copied = pos + kSqrt.size();
  }
  out.append(line, copied, std::string::npos);
  line = std::move(out);
}

}  // namespace obc::math

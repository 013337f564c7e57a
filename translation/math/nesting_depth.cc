#include "math/nesting_depth.h"

#include <algorithm>

namespace obc::math {

std::vector<uint32_t> NestingDepths(std::size_t length, const std::vector<Extent>& extents) {
  std::vector<uint32_t> depth(length, 0);
  for (const Extent& e : extents) {
    const uint32_t d = depth[e.begin] + 1;
    std::fill(depth.begin() + static_cast<std::ptrdiff_t>(e.begin),
              depth.begin() + static_cast<std::ptrdiff_t>(e.end), d);
  }
  return depth;
}

char NestingDigit(uint32_t value) {
  const uint32_t code = std::min<uint32_t>(value, 0xFF - 47) + 47;
  return static_cast<char>(static_cast<unsigned char>(code));
}

}  // namespace obc::math

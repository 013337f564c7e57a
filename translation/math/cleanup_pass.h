// First pass of the math rewrite: empty text groups that editors leave behind.
#pragma once

#include <string>

namespace obc::math {

// `{\text{}}` becomes `{}` and `[\text{}]` becomes `[]`, left to right.
void CleanupPass(std::string& line);

}  // namespace obc::math

// The binary rule table format (placeholder until the format module lands).
#pragma once

#include <cstdint>

namespace obc::format {

inline constexpr uint32_t kMagic = 0x0155AAFF;

}  // namespace obc::format

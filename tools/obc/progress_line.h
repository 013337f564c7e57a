// The text of a progress bar on a terminal: percent, bytes done of the total
// and the rate, written over itself with a carriage return.
#pragma once

#include <cstdint>
#include <string>

namespace obc::cli {

// For example "\r[#####.....]  50%  2.5 MB of 5.0 MB  12.3 MB/s".
// `seconds` is the time since the start; no rate is shown before any time
// has passed.
std::string ProgressLine(uint64_t done, uint64_t total, double seconds);

}  // namespace obc::cli

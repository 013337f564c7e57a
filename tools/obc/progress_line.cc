#include "progress_line.h"

#include <cstdio>

namespace obc::cli {

namespace {

constexpr int kBarWidth = 20;

std::string Bytes(double bytes) {
  char text[32];
  if (bytes < 1e3) {
    std::snprintf(text, sizeof text, "%.0f B", bytes);
  } else if (bytes < 1e6) {
    std::snprintf(text, sizeof text, "%.1f kB", bytes / 1e3);
  } else if (bytes < 1e9) {
    std::snprintf(text, sizeof text, "%.1f MB", bytes / 1e6);
  } else {
    std::snprintf(text, sizeof text, "%.1f GB", bytes / 1e9);
  }
  return text;
}

}  // namespace

std::string ProgressLine(uint64_t done, uint64_t total, double seconds) {
  if (done > total) done = total;
  const int percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
  const int filled = percent * kBarWidth / 100;
  std::string line = "\r[" + std::string(static_cast<std::size_t>(filled), '#') +
                     std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] ";
  char number[8];
  std::snprintf(number, sizeof number, "%3d%%", percent);
  line += number;
  line += "  " + Bytes(static_cast<double>(done)) + " of " + Bytes(static_cast<double>(total));
  if (seconds > 0) line += "  " + Bytes(static_cast<double>(done) / seconds) + "/s";
  return line;
}

}  // namespace obc::cli

#include "progress_line.h"

#include <gtest/gtest.h>

namespace obc::cli {
namespace {

TEST(ProgressLine, PercentBytesAndRate) {
  struct Case {
    uint64_t done, total;
    double seconds;
    const char* line;
  };
  const Case cases[] = {
      {0, 5000000, 0, "\r[....................]   0%  0 B of 5.0 MB"},
      {2500000, 5000000, 0.5, "\r[##########..........]  50%  2.5 MB of 5.0 MB  5.0 MB/s"},
      {5000000, 5000000, 2, "\r[####################] 100%  5.0 MB of 5.0 MB  2.5 MB/s"},
      {10, 0, 1, "\r[####################] 100%  0 B of 0 B  0 B/s"},  // empty input
  };
  for (const Case& c : cases) EXPECT_EQ(ProgressLine(c.done, c.total, c.seconds), c.line);
}

}  // namespace
}  // namespace obc::cli

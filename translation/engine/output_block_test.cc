#include "engine/output_block.h"

#include <gtest/gtest.h>

#include <string>

namespace obc {
namespace {

TEST(OutputBlock, KeepsWhatWasWrittenAsItGrows) {
  OutputBlock block;
  std::string expected;
  for (int i = 0; i < 2000; ++i) {
    const std::string piece(static_cast<std::size_t>(i % 37), static_cast<char>('a' + i % 26));
    if (i % 2 == 0) {
      block.Append(piece);
    } else {
      // Room for more than is written: only what is committed counts.
      char* w = block.Room(piece.size() + 100);
      for (const char c : piece) *w++ = c;
      block.Commit(w);
    }
    expected += piece;
  }
  EXPECT_EQ(block.view(), expected);
  block.clear();
  EXPECT_EQ(block.size(), 0u);
  block.Append("again");
  EXPECT_EQ(block.view(), "again");
}

}  // namespace
}  // namespace obc

#include "engine/line_chunks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace obc {
namespace {

std::vector<std::size_t> Chunks(std::string_view line, bool utf8 = false) {
  std::vector<std::size_t> lengths;
  while (!line.empty()) {
    const std::size_t n = NextChunkLength(line, utf8);
    lengths.push_back(n);
    line.remove_prefix(n);
  }
  return lengths;
}

TEST(LineChunks, CutBeforeTheLastBlankWithinTheNext256Bytes) {
  EXPECT_EQ(Chunks(std::string(300, 'a')), (std::vector<std::size_t>{256, 44}));
  EXPECT_EQ(Chunks(std::string(256, 'a')), (std::vector<std::size_t>{256}));
  EXPECT_EQ(Chunks("short line"), (std::vector<std::size_t>{10}));

  std::string words = std::string(200, 'a') + " " + std::string(99, 'b');
  EXPECT_EQ(Chunks(words), (std::vector<std::size_t>{200, 100}));

  // The byte just after a full piece counts: a blank there ends it.
  std::string exact = std::string(256, 'a') + " " + std::string(10, 'b');
  EXPECT_EQ(Chunks(exact), (std::vector<std::size_t>{256, 11}));

  // Any control character ends a piece like a blank.
  std::string tabbed = std::string(100, 'a') + "\t" + std::string(200, 'b');
  EXPECT_EQ(Chunks(tabbed), (std::vector<std::size_t>{100, 201}));
}

TEST(LineChunks, HardCutsInUtf8TextKeepCharactersWhole) {
  std::string line = std::string(255, 'a');
  for (int i = 0; i < 20; ++i) line += "\xE2\xA0\x81";  // three-byte characters
  const std::vector<std::size_t> bytes = Chunks(line);
  EXPECT_EQ(bytes.front(), 256u);
  const std::vector<std::size_t> chars = Chunks(line, true);
  EXPECT_EQ(chars.front(), 255u);
  EXPECT_EQ(chars.at(1), 60u);
}

}  // namespace
}  // namespace obc

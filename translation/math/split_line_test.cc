#include "math/split_line.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace obc::math {
namespace {

// Random edits on a SplitLine and on a plain string with a cursor index must
// give the same text, across many growths of the gap.
TEST(SplitLine, EditsAgreeWithAPlainString) {
  std::mt19937 random(7);
  for (const SplitLine::Cursor start : {SplitLine::Cursor::kAtStart, SplitLine::Cursor::kAtEnd}) {
    std::string model = "abcdefgh";
    std::size_t cursor = start == SplitLine::Cursor::kAtStart ? 0 : model.size();
    SplitLine line(model, start);
    for (int step = 0; step < 5000; ++step) {
      const std::size_t back_size = model.size() - cursor;
      const std::string text(random() % 5, static_cast<char>('A' + step % 26));
      switch (random() % 6) {
        case 0:
          if (cursor > 0) {
            line.MoveLeft();
            --cursor;
          }
          break;
        case 1: {
          const std::size_t count = back_size == 0 ? 0 : random() % (back_size + 1);
          line.MoveRight(count);
          cursor += count;
          break;
        }
        case 2: {
          const std::size_t size = cursor == 0 ? 0 : cursor - random() % (cursor + 1) / 4;
          line.TruncateFront(size);
          model.erase(size, cursor - size);
          cursor = size;
          break;
        }
        case 3:
          line.AppendFront(text);
          model.insert(cursor, text);
          cursor += text.size();
          break;
        default: {
          const std::size_t offset = random() % (back_size + 1);
          const std::size_t length = random() % (back_size - offset + 1) / 2;
          line.ReplaceBack(offset, length, text);
          model.replace(cursor + offset, length, text);
          break;
        }
      }
      ASSERT_EQ(line.front(), model.substr(0, cursor)) << "step " << step;
      ASSERT_EQ(line.back(), model.substr(cursor)) << "step " << step;
    }
    EXPECT_EQ(line.Take(), model);
  }
}

}  // namespace
}  // namespace obc::math

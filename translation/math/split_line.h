// A line being rewritten at a moving cursor. The text before the cursor (the
// front) sits at the start of one buffer and the text from the cursor on (the
// back) at its end, with the gap between them:
//
//   | front ........ |<-- gap -->| back ................ |
//   0          front_size   back_begin              buffer size
//
// A pass that walks the line in one direction moves bytes across the gap and
// edits next to the cursor; an edit costs the bytes between the cursor and the
// edit, not the length of the line. The gap doubles when it runs out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace obc::math {

class SplitLine {
 public:
  enum class Cursor { kAtStart, kAtEnd };
  SplitLine(std::string text, Cursor cursor);

  std::string_view front() const { return std::string_view(buffer_).substr(0, front_size_); }
  std::string_view back() const { return std::string_view(buffer_).substr(back_begin_); }

  // The last byte of the front becomes the first of the back.
  // REQUIRES: !front().empty()
  void MoveLeft();
  // The first `count` bytes of the back move to the front.
  // REQUIRES: count <= back().size()
  void MoveRight(std::size_t count);

  // REQUIRES: size <= front().size()
  void TruncateFront(std::size_t size);
  void AppendFront(std::string_view text);

  // Replaces `length` bytes of the back, `offset` bytes after the cursor, by
  // `text`.
  // REQUIRES: offset + length <= back().size()
  void ReplaceBack(std::size_t offset, std::size_t length, std::string_view text);
  void InsertBack(std::size_t offset, std::string_view text) { ReplaceBack(offset, 0, text); }

  // The whole line, front and back joined; the SplitLine is left empty.
  std::string Take();

 private:
  void EnsureGap(std::size_t size);

  std::string buffer_;
  std::size_t front_size_ = 0;
  std::size_t back_begin_ = 0;
};

}  // namespace obc::math

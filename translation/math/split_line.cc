#include "math/split_line.h"

#include <algorithm>
#include <cstring>

namespace obc::math {

SplitLine::SplitLine(std::string text, Cursor cursor) : buffer_(std::move(text)) {
  if (cursor == Cursor::kAtEnd) {
    front_size_ = buffer_.size();
    back_begin_ = buffer_.size();
  }
}

void SplitLine::MoveLeft() { buffer_[--back_begin_] = buffer_[--front_size_]; }

void SplitLine::MoveRight(std::size_t count) {
  std::memmove(buffer_.data() + front_size_, buffer_.data() + back_begin_, count);
  front_size_ += count;
  back_begin_ += count;
}

void SplitLine::TruncateFront(std::size_t size) { front_size_ = size; }

void SplitLine::AppendFront(std::string_view text) {
  EnsureGap(text.size());
  std::memcpy(buffer_.data() + front_size_, text.data(), text.size());
  front_size_ += text.size();
}

void SplitLine::ReplaceBack(std::size_t offset, std::size_t length, std::string_view text) {
  char* const back = buffer_.data() + back_begin_;
  if (text.size() <= length) {
    // The bytes before the edit move towards it; the gap grows.
    const std::size_t shrink = length - text.size();
    std::memmove(back + shrink, back, offset);
    std::memcpy(back + shrink + offset, text.data(), text.size());
    back_begin_ += shrink;
    return;
  }
  const std::size_t grow = text.size() - length;
  EnsureGap(grow);
  char* const new_back = buffer_.data() + back_begin_ - grow;
  std::memmove(new_back, new_back + grow, offset);
  std::memcpy(new_back + offset, text.data(), text.size());
  back_begin_ -= grow;
}

std::string SplitLine::Take() {
  std::string line;
  line.reserve(front_size_ + (buffer_.size() - back_begin_));
  line.append(front());
  line.append(back());
  buffer_.clear();
  front_size_ = 0;
  back_begin_ = 0;
  return line;
}

void SplitLine::EnsureGap(std::size_t size) {
  const std::size_t gap = back_begin_ - front_size_;
  if (gap >= size) return;
  const std::size_t back_size = buffer_.size() - back_begin_;
  const std::size_t new_gap = std::max(size, buffer_.size() + 64);
  std::string grown(front_size_ + new_gap + back_size, '\0');
  std::memcpy(grown.data(), buffer_.data(), front_size_);
  std::memcpy(grown.data() + front_size_ + new_gap, buffer_.data() + back_begin_, back_size);
  buffer_ = std::move(grown);
  back_begin_ = front_size_ + new_gap;
}

}  // namespace obc::math

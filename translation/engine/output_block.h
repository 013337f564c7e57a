// Bytes gathered for a file, written into room at the block's end without
// the fill and checks of a string's appends (a line wrapper writes many
// short pieces):
//
//   char* w = block.Room(n);  // at least n bytes
//   ... write up to n bytes at w, moving w past them ...
//   block.Commit(w);
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace obc {

class OutputBlock {
 public:
  // Room for at least `bytes` more bytes after the block's bytes; it stays
  // valid until the next call of Room or Append.
  char* Room(std::size_t bytes) {
    if (capacity_ - size_ < bytes) Grow(bytes);
    return data_.get() + size_;
  }
  // The bytes written into the room, up to `end`, belong to the block.
  void Commit(const char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }

  void Append(std::string_view bytes);

  std::string_view view() const { return {data_.get(), size_}; }
  std::size_t size() const { return size_; }
  void clear() { size_ = 0; }

 private:
  void Grow(std::size_t bytes);

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace obc

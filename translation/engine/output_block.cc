#include "engine/output_block.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace obc {

void OutputBlock::Append(std::string_view bytes) {
  char* w = Room(bytes.size());
  if (!bytes.empty()) std::memcpy(w, bytes.data(), bytes.size());
  Commit(w + bytes.size());
}

// At least doubles, so that a block written piece by piece is copied a
// few times only.
void OutputBlock::Grow(std::size_t bytes) {
  const std::size_t capacity = std::max(size_ + bytes, 2 * capacity_);
  auto data = std::make_unique_for_overwrite<char[]>(capacity);
  if (size_ != 0) std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

}  // namespace obc

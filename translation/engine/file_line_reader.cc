#include "engine/file_line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace obc {

namespace {

constexpr std::size_t kMaxLineBytes = 1023;
// The input is read in blocks of this size: small enough to stay in the
// processor's cache beside the output blocks its lines are translated into
// (with 256 KB blocks each read took twice as long, and the whole
// conversion 5 % longer).
constexpr std::size_t kBlockBytes = 64 * 1024;

}  // namespace

bool FileLineReader::Next(std::string_view* line) {
  if (LineInBlock(line)) return true;
  const bool more = Assemble(&assembled_);
  if (!more) assembled_.push_back('\n');
  *line = assembled_;
  return more;
}

// The line when it lies in the block with its end: a view of the block, in
// which the CR of a CR LF is overwritten by the line feed it is given back
// as. False (nothing consumed) for a line that reaches the block's end or
// 1023 bytes, or that holds a lone CR, and when the block is used up.
bool FileLineReader::LineInBlock(std::string_view* line) {
  if (pos_ == size_) return false;
  char* const start = block_.data() + pos_;
  const std::size_t room = std::min(size_ - pos_, kMaxLineBytes);
  auto* end = static_cast<char*>(std::memchr(start, line_feed_lines_ ? '\n' : '\r', room));
  if (end == nullptr) return false;
  const auto length = static_cast<std::size_t>(end - start) + 1;
  if (line_feed_lines_) {
    *line = std::string_view(start, length);
    Consume(length);
    return true;
  }
  if (pos_ + length == size_ || end[1] != '\n') return false;
  *end = '\n';
  *line = std::string_view(start, length);
  Consume(length + 1);
  return true;
}

// The next line copied together, byte run by byte run, across blocks.
bool FileLineReader::Assemble(std::string* line) {
  line->clear();
  while (line->size() < kMaxLineBytes) {
    if (!Fill()) return false;
    // The bytes up to the next carriage return (line feed) belong to the
    // line as they are, as far as the line has room.
    const std::size_t room = std::min(size_ - pos_, kMaxLineBytes - line->size());
    const char* start = block_.data() + pos_;
    const auto* cr =
        static_cast<const char*>(std::memchr(start, line_feed_lines_ ? '\n' : '\r', room));
    const std::size_t plain = cr == nullptr ? room : static_cast<std::size_t>(cr - start);
    line->append(start, plain);
    Consume(plain);
    if (cr == nullptr) continue;
    Consume(1);
    if (line_feed_lines_) {
      line->push_back('\n');
      return true;
    }
    if (!Fill()) {
      line->push_back('\r');
      return false;
    }
    if (block_[pos_] == '\n') {
      Consume(1);
      line->push_back('\n');
      return true;
    }
    line->push_back('\r');
  }
  return true;
}

// Reads the next block when the block is used up; false at the end of the
// input, or on a read error, which ends it as well and is kept in error_.
bool FileLineReader::Fill() {
  if (pos_ < size_) return true;
  if (error_ != 0) return false;
  if (block_.empty()) block_.resize(kBlockBytes);
  ssize_t n;
  do {
    n = ::read(fd_, block_.data(), block_.size());
  } while (n < 0 && errno == EINTR);
  if (n < 0) error_ = errno;
  if (n <= 0) return false;
  size_ = static_cast<std::size_t>(n);
  pos_ = 0;
  return true;
}

}  // namespace obc

// Line-by-line reading of an in-memory text, the way the compile stages read
// their input: each line through a buffer of fixed size, so that an
// over-long line is cut to the buffer and the rest of it is skipped.
//
// The reader reports its read position (the number of bytes consumed), which
// the compile progress uses as the unit of work done.
#pragma once

#include <cstddef>
#include <string_view>

namespace obc::compiler {

// Line-buffer sizes of the stages (bytes of a line including its line end).
inline constexpr std::size_t kIncludeLineLimit = 511;
inline constexpr std::size_t kWorkLineLimit = 4094;
inline constexpr std::size_t kLongLineLimit = 16380;

struct Line {
  // The line's bytes; ends in LF unless the line was cut or is the last line
  // of a text without a final line end.
  std::string_view text;
  // True when the line was longer than the limit: `text` holds its first
  // `limit` bytes and the rest of the line, up to and including its LF, was
  // skipped.
  bool cut = false;

  bool HasLineEnd() const { return !text.empty() && text.back() == '\n'; }
};

class LineReader {
 public:
  // The text must outlive the reader.
  explicit LineReader(std::string_view text) : text_(text) {}

  // The next line of at most `limit` bytes (line end included). False at the
  // end of the text.
  bool ReadLine(std::size_t limit, Line* line);

  std::size_t position() const { return position_; }
  std::size_t size() const { return text_.size(); }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

// The line without its line end (LF, or CR LF).
std::string_view WithoutLineEnd(std::string_view line);

}  // namespace obc::compiler

// The lines of a file as the file conversion reads them.
//
// A line ends at CR LF (given back as one line feed; a bare line feed or a
// lone CR stays inside its line) or, when asked, at a line feed (given on as
// it is, a CR before it kept in the line); a line is cut after 1023 bytes.
// The file is read in blocks, and most lines are handed out where they lie
// in the block, without a copy.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace obc {

class FileLineReader {
 public:
  // `fd` stays the caller's, open while the reader is used.
  FileLineReader(int fd, bool line_feed_lines) : fd_(fd), line_feed_lines_(line_feed_lines) {}

  // The next line, valid until the next call. False at the end of the
  // input, with `line` the last, unfinished part (possibly empty) and a line
  // feed after it.
  bool Next(std::string_view* line);

  // The bytes read so far.
  uint64_t read() const { return read_; }
  // The error number of a read that failed (and so ended the input), or 0.
  int error() const { return error_; }

 private:
  bool LineInBlock(std::string_view* line);
  bool Assemble(std::string* line);
  bool Fill();
  void Consume(std::size_t bytes) {
    pos_ += bytes;
    read_ += bytes;
  }

  int fd_;
  bool line_feed_lines_;
  std::vector<char> block_;
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
  uint64_t read_ = 0;
  int error_ = 0;
  std::string assembled_;  // a line that does not lie whole in the block
};

}  // namespace obc

// Breaks translated text into output lines of a fixed width.
//
// The buffer holds what the translation of one or more input lines produced,
// after whatever the previous call left over. Every complete line goes out;
// a line longer than the width is broken at its last break character before
// the width (or hard at the width when it has none), the break character
// itself dropped. A last part without a line feed stays in the buffer, to be
// continued by the next line's results.
#pragma once

#include <cstddef>
#include <string>

namespace obc {

class LineWrapper {
 public:
  // REQUIRES: width >= 1
  LineWrapper(char break_character, std::size_t width)
      : break_character_(break_character), width_(width) {}

  // Moves the complete lines of `buffer` to `out`, each ended by a line feed,
  // and returns how many it wrote; `buffer` keeps the unfinished rest.
  std::size_t Drain(std::string* buffer, std::string* out) const;

 private:
  char break_character_;
  std::size_t width_;
};

}  // namespace obc

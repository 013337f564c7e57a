// Breaks translated text into output lines of a fixed width.
//
// The wrapper is handed what the translation of each input line produced and
// continues what the previous call left unfinished. Every complete line goes
// out, ended by the wrapper's line end; a line longer than the width is
// broken at its last break character before the width (or hard at the width
// when it has none), the break character itself dropped. A last part without
// a line feed is kept, to be continued by the next line's results.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/output_block.h"

namespace obc {

class LineWrapper {
 public:
  // REQUIRES: width >= 1; `line_end` of one or two bytes
  LineWrapper(char break_character, std::size_t width, std::string_view line_end = "\n");

  // Appends the complete lines of the kept rest followed by `more` to `out`,
  // and returns how many it wrote; what is left unfinished is kept.
  std::size_t Add(std::string_view more, OutputBlock* out);

  // The unfinished part kept from the calls so far (no longer than the width).
  const std::string& rest() const { return rest_; }

 private:
  // The complete lines of `text` into `out`; `text` keeps the unfinished rest.
  std::size_t Break(std::string_view* text, OutputBlock* out) const;

  char break_character_;
  std::size_t width_;
  char line_end_[2] = {};
  std::size_t line_end_length_;
  std::string rest_;
};

}  // namespace obc

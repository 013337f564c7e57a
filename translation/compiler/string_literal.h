// String literals of rule sources: a double quote, the text, a closing
// double quote, all on one line. Inside, a backslash escapes:
//   \hXY   the byte of the two hexadecimal digits XY (either case)
//   \dXYZ  the byte of the three decimal digits XYZ (its low 8 bits)
//   \c     the character c for any other c (so \" is a quote, \\ a backslash)
// A literal that is not closed runs to the end of its line; an \h or \d whose
// digits would reach past the end of the literal ends it there.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace obc::compiler {

struct LiteralSpan {
  std::size_t begin = 0;  // index of the opening quote
  std::size_t end = 0;    // index just past the closing quote, or the line's size
  bool closed = false;
  // The text between the quotes, escapes as written.
  std::string_view body;
};

// REQUIRES: line[quote] == '"'. `line` is without its line end.
LiteralSpan ScanStringLiteral(std::string_view line, std::size_t quote);

// The bytes a literal's body stands for.
std::string DecodeStringLiteral(std::string_view body);

// Calls `on_literal(span)` for each literal of `line` (without line end), in
// order, and `on_text(begin, end)` for each run of text outside them.
template <typename OnText, typename OnLiteral>
void ForEachLiteral(std::string_view line, OnText on_text, OnLiteral on_literal) {
  std::size_t i = 0;
  while (i < line.size()) {
    const std::size_t quote = line.find('"', i);
    if (quote == std::string_view::npos) {
      on_text(i, line.size());
      return;
    }
    if (quote > i) on_text(i, quote);
    const LiteralSpan span = ScanStringLiteral(line, quote);
    on_literal(span);
    i = span.end;
  }
}

}  // namespace obc::compiler

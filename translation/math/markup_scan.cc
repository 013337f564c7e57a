#include "math/markup_scan.h"

namespace obc::math {

std::size_t GroupEnd(std::string_view text, std::size_t from, char open, char close) {
  std::size_t opens = 0;
  std::size_t closes = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == open) {
      ++opens;
    } else if (text[i] == close) {
      ++closes;
      if (opens >= 1 && opens == closes) return i;
    }
  }
  return kNoPosition;
}

std::size_t GroupStart(std::string_view text, std::size_t close_pos, char open, char close) {
  std::size_t opens = 0;
  std::size_t closes = 0;
  for (std::size_t i = close_pos + 1; i-- > 0;) {
    if (text[i] == close) {
      ++closes;
    } else if (text[i] == open) {
      ++opens;
      if (closes >= 1 && opens == closes) return i;
    }
  }
  return kNoPosition;
}

char OpenerOf(char closer) {
  switch (closer) {
    case '}':
      return '{';
    case ']':
      return '[';
    case ')':
      return '(';
    default:
      return 0;
  }
}

char CloserOf(char opener) {
  switch (opener) {
    case '{':
      return '}';
    case '[':
      return ']';
    case '(':
      return ')';
    default:
      return 0;
  }
}

}  // namespace obc::math

// The delimiters of the rule language: the characters that end a word.
#pragma once

namespace obc::compiler {

// Blank, tab, "=", "[", "]", "<", ">", ",", ";", ":", "#", "{", "}", "@",
// "(", ")", "&" and the double quote.
inline constexpr bool IsLexicalDelimiter(char c) {
  switch (c) {
    case ' ':
    case '\t':
    case '=':
    case '[':
    case ']':
    case '<':
    case '>':
    case ',':
    case ';':
    case ':':
    case '#':
    case '{':
    case '}':
    case '@':
    case '(':
    case ')':
    case '&':
    case '"':
      return true;
    default:
      return false;
  }
}

}  // namespace obc::compiler

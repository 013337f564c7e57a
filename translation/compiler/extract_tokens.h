// The tokenizer: the last text stage. It turns the text (strings already
// replaced by "_string(NNNNN)" words) into a token stream, one token a line:
//
//   _braill(00063) {p123456} [FILE;LINE,COLUMN]   braille symbol: cell value
//   _number(00012) {12} [...]                     number: value
//   _reserv(00011) {list} [...]                   reserved: symbol index
//   _identi(00045) {pm_list} [...]                identifier: symbol index
//   _string(00003) {text} [...]                   string: index, its text
//   ERROR: WORD is not an allowed token (K) [...] a word that is no token
//
// FILE and LINE come from the position markers; COLUMN is the byte offset
// (from 0) in its line of the blank-separated word the token stands in. In a
// string token's text, bytes below 32 other than 27 show as 0xFF.
//
// ERROR kinds: (1) a count word after ":" (it starts with a digit) with no
// "*" or "!" part; (2) a "*" or "!" word after ":" with no count before it;
// (3) a count whose mark is not "*", "!" or "*!"; (4) a count part that is
// not a number; (5) any other word.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "compiler/compile_progress.h"
#include "compiler/position_marker.h"
#include "compiler/string_table.h"
#include "compiler/symbol_table.h"

namespace obc::compiler {

// The token stream of `text`, identifiers added to `symbols`; nothing when
// the progress asks to stop.
std::optional<std::string> ExtractTokens(std::string_view text, const StringTable& strings,
                                         SymbolTable* symbols, StageProgress* progress = nullptr);

// A braille symbol's cell: "p" and dot digits 1 to 8 (in any order; the
// syntax check refuses a wrong order), each digit d setting bit d - 1. -1 for
// a word that is no braille symbol.
int BrailleSymbolValue(std::string_view word);

enum class TokenKind { kBraille, kNumber, kReserved, kIdentifier, kString, kError };

// One token line read back, for the stages that read the token stream.
struct Token {
  TokenKind kind = TokenKind::kError;
  // Cell, number, symbol index or string index; for kError the kind digit.
  int32_t value = 0;
  // The text between the braces (the word for kError).
  std::string text;
  SourcePosition position;
  int column = 0;
};

// False when `line` is no token line.
bool ParseTokenLine(std::string_view line, Token* token);

}  // namespace obc::compiler

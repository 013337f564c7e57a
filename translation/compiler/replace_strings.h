// String replacement: each string literal of the text becomes the word
// "_string(NNNNN)", its index in the string table (five digits), so that the
// tokenizer needs no knowledge of literals. The indexes are those of
// BuildStringTable over the same text, count strings of `list` lines
// included.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compile_progress.h"

namespace obc::compiler {

// One `list` line: its name and the string index of its first literal (the
// one after the line's count string).
struct ListName {
  std::string name;
  int first_string = 0;
};

// "_string(%05d)".
std::string StringWord(std::size_t index);

// The text with its literals replaced; appends one entry per `list` line to
// `list_names` (when given). Nothing after error 5 (no memory).
std::optional<std::string> ReplaceStrings(std::string_view text, std::vector<ListName>* list_names,
                                          StageProgress* progress = nullptr);

}  // namespace obc::compiler

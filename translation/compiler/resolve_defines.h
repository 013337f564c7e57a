// The define stage: every `define NAME = VALUE` line is removed and applied to
// the lines below it, where each word equal to NAME outside string literals
// becomes VALUE.
//
// The meaning is that of one pass per define, each over the whole text: the
// pass meets the topmost define line left, drops it and applies it to the
// lines after it (define lines included, so a value may use the defines above
// it); the next pass reads that output. Each pass reads lines of up to 4094
// bytes and normalises them before the first double quote (tabs to blanks,
// leading blanks dropped, runs of blanks shrunk to one) and drops comment and
// empty lines. Hence a define is known only below its own line, and a value
// that names a define made further down is replaced there only where that
// define is above the line the value landed in.
//
// ResolveDefines computes the same output in one pass: each line goes through
// the defines above it that its words name, in the order the passes would
// apply them, and through the normalising and cutting between them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "compiler/compile_progress.h"

namespace obc::compiler {

// The names defined so far in a compile. The compile runs the define stage
// twice (the second time for the defines that state declarations become); a
// name defined in the first run counts as defined before in the second.
using DefinedNames = std::unordered_set<std::string>;

// The text with its defines applied and removed, or nothing after error 4
// ("Parse error", "A defined constant must start with a letter (a - z or
// A - Z)", "Multiple defines of definition \"NAME\"") or error 3 (no memory),
// reported with the file and line of its position marker. When `defined` is
// given, its names count as defined before, and the names defined here are
// added to it.
std::optional<std::string> ResolveDefines(std::string_view text, StageProgress* progress = nullptr,
                                          DefinedNames* defined = nullptr);

// The line-level steps shared by the stage and its checks.
namespace define_lines {

// A line as one pass reads it: content and line end (LF, CR LF, or none).
struct WorkLine {
  std::string content;
  std::string line_end;
  // The line as the pass writes it; a line without line end gets an LF.
  std::string Written() const;
};
WorkLine Split(std::string_view line);

// Tabs to blanks, leading blanks dropped and runs of blanks shrunk to one,
// all before the first double quote; the rest unchanged.
std::string Normalize(std::string_view content);

// True when `content` begins with the word "define".
bool IsDefineLine(std::string_view content);

struct DefineLine {
  bool has_equals = false;
  std::string name;   // between "define" and the first "=", blanks trimmed
  std::string value;  // after the "="; its leading blank stays
};
DefineLine ParseDefineLine(std::string_view content);

// The error message for a define line met as the define to apply, with the
// names defined so far; empty when it is sound.
std::string DefineLineError(const DefineLine& line, bool name_defined_before);

// `content` with each word equal to `name` outside string literals replaced
// by `value`.
std::string ReplaceWord(std::string_view content, std::string_view name, std::string_view value);

// Calls `on_word(word)` for each word of `content` outside string literals.
template <typename OnWord>
void ForEachWord(std::string_view content, OnWord on_word);

inline constexpr const char* kParseError = "Parse error";
inline constexpr const char* kNameError =
    "A defined constant must start with a letter (a - z or A - Z)";
std::string MultipleDefinesError(std::string_view name);

}  // namespace define_lines

}  // namespace obc::compiler

#include "compiler/lexical_delimiters.h"
#include "compiler/string_literal.h"

namespace obc::compiler::define_lines {

template <typename OnWord>
void ForEachWord(std::string_view content, OnWord on_word) {
  ForEachLiteral(
      content,
      [&](std::size_t begin, std::size_t end) {
        std::size_t i = begin;
        while (i < end) {
          while (i < end && IsLexicalDelimiter(content[i])) ++i;
          const std::size_t start = i;
          while (i < end && !IsLexicalDelimiter(content[i])) ++i;
          if (i > start) on_word(content.substr(start, i - start));
        }
      },
      [](const LiteralSpan&) {});
}

}  // namespace obc::compiler::define_lines

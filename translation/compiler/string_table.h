// The string table: every string literal of the source, in order of
// appearance, with its escapes decoded. Each `list` line places one extra
// string before its own: the decimal count of the line's literals up to its
// first "]" (the reader of a list's strings finds the count just before the
// first item).
//
// Block form, as stored in the rule table:
//   uint32 N
//   uint32 offset[N]     from the start of the block
//   N zero-terminated strings
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compile_progress.h"

namespace obc::compiler {

class StringTable {
 public:
  std::size_t size() const { return strings_.size(); }
  const std::string& at(std::size_t index) const { return strings_[index]; }
  const std::vector<std::string>& strings() const { return strings_; }
  void Add(std::string text) { strings_.push_back(std::move(text)); }

  // The block form.
  std::string Block() const;

 private:
  std::vector<std::string> strings_;
};

// The string table of a text whose defines are resolved, or nothing when the
// progress asks to stop.
std::optional<StringTable> BuildStringTable(std::string_view text,
                                            StageProgress* progress = nullptr);

// How the string table and the string replacement see one line: the count of
// a `list` line (or -1 for other lines) and its literals.
struct LineStrings {
  int list_count = -1;
  std::vector<std::string_view> literals;  // raw, quotes included
  std::vector<std::string_view> bodies;    // between the quotes, escapes as written
};
LineStrings ScanLineStrings(std::string_view content);

}  // namespace obc::compiler

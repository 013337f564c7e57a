// The lists the math rewrite consults: the rule table's punctuation and
// comparison lists (or the built-in ones when the table has none) and the
// fixed spacing commands.
//
// Items match by prefix: at a position each item is compared, in list order,
// with the bytes there over the item's own length, and the first one that
// fits gives the match length. So `\infty` matches `\in`, and `\subseteq`
// matches `\subset`, which stands first. An empty item ends the search with
// no match, which lets a table cut a list short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace obc::math {

// Reference ids of the math entries of a rule table.
inline constexpr uint32_t kNotationReference = 10010;     // "Nemeth" turns the rewrite on
inline constexpr uint32_t kPunctuationReference = 10012;  // punctuation list
inline constexpr uint32_t kComparisonReference = 10013;   // comparison list

// One of a table's math lists: either absent (the built-in list applies) or
// present with the table's items. A present list with no items matches
// nothing; it does not fall back to the built-in list.
class MathList {
 public:
  static MathList BuiltIn() { return MathList(); }
  static MathList Items(std::vector<std::string> items) { return MathList(std::move(items)); }

  bool built_in() const { return !items_.has_value(); }
  // REQUIRES: !built_in()
  const std::vector<std::string>& items() const { return *items_; }

 private:
  MathList() = default;
  explicit MathList(std::vector<std::string> items) : items_(std::move(items)) {}
  std::optional<std::vector<std::string>> items_;
};

// What the rewrite needs from a loaded rule table. The loader fills it once
// per table; a default-constructed value stands for a table without lists.
struct MathTableData {
  MathList punctuation = MathList::BuiltIn();  // reference 10012
  MathList comparison = MathList::BuiltIn();   // reference 10013
};

// The text of string `index` of a table's string pool (without terminator),
// or nullopt when the table has no such string.
using StringAt = std::function<std::optional<std::string_view>(uint32_t index)>;

// Reads a list value as a table stores it: the reference entry names string
// `entry_index`, the first item; the string just before it holds the number
// of items as decimal text, and the items are that many strings from
// `entry_index` on. A count that is not a number or is below 1 gives a list
// with no items; a count beyond the strings the table has is cut there.
// REQUIRES: the reference entry exists (an absent entry means MathList::BuiltIn()).
MathList ReadReferenceList(uint32_t entry_index, const StringAt& string_at);

// The three list tests, each giving the match length at `pos` of `text`, or
// 0 for no match. Holds a reference to `table`, which must outlive it.
class MathMatcher {
 public:
  explicit MathMatcher(const MathTableData& table) : table_(table) {}

  std::size_t Punctuation(std::string_view text, std::size_t pos) const;
  std::size_t Comparison(std::string_view text, std::size_t pos) const;
  std::size_t Spacing(std::string_view text, std::size_t pos) const;

 private:
  const MathTableData& table_;
};

}  // namespace obc::math

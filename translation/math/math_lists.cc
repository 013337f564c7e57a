#include "math/math_lists.h"

#include <array>
#include <limits>

#include "math/markup_scan.h"

namespace obc::math {

namespace {

constexpr std::array<std::string_view, 7> kBuiltInPunctuation = {
    ".", ":", ";", "'", "\"", "?", "\\cdot",
};

constexpr std::array<std::string_view, 26> kBuiltInComparison = {
    "=",        "<",          ">",          "\\neq",         "\\leq",      "\\geq",   "\\prec",
    "\\succ",   "\\lhd",      "\\rhd",      "\\tilde",       "\\approx",   "\\equiv", "\\cong",
    "\\propto", "\\prep",     "\\in",       "\\notin",       "\\cup",      "\\cap",   "\\subset",
    "\\supset", "\\subseteq", "\\supseteq", "\\not\\subset", "\\emptyset",
};

constexpr std::array<std::string_view, 5> kSpacingCommands = {
    "\\!", "\\,", "\\:", "\\;", "\\quad",
};

template <typename Items>
std::size_t MatchLength(const Items& items, std::string_view text, std::size_t pos) {
  for (const auto& item : items) {
    const std::string_view candidate(item);
    if (candidate.empty()) return 0;
    if (pos < text.size() && text[pos] == candidate[0] && StartsWithAt(text, pos, candidate)) {
      return candidate.size();
    }
  }
  return 0;
}

template <typename BuiltIn>
std::size_t MatchList(const MathList& list, const BuiltIn& built_in, std::string_view text,
                      std::size_t pos) {
  return list.built_in() ? MatchLength(built_in, text, pos) : MatchLength(list.items(), text, pos);
}

// A whole decimal number, saturated at the uint32 range; nullopt for any
// other text.
std::optional<uint32_t> ParseCount(std::string_view text) {
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const char c : text) {
    if (!IsAsciiDigit(c)) return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > std::numeric_limits<uint32_t>::max()) value = std::numeric_limits<uint32_t>::max();
  }
  return static_cast<uint32_t>(value);
}

}  // namespace

MathList ReadReferenceList(uint32_t entry_index, const StringAt& string_at) {
  std::vector<std::string> items;
  if (entry_index == 0) return MathList::Items(std::move(items));
  const std::optional<std::string_view> count_text = string_at(entry_index - 1);
  const std::optional<uint32_t> count = count_text ? ParseCount(*count_text) : std::nullopt;
  if (!count || *count < 1) return MathList::Items(std::move(items));
  for (uint32_t k = 0; k < *count; ++k) {
    if (entry_index > std::numeric_limits<uint32_t>::max() - k) break;
    const std::optional<std::string_view> item = string_at(entry_index + k);
    if (!item) break;
    items.emplace_back(*item);
  }
  return MathList::Items(std::move(items));
}

std::size_t MathMatcher::Punctuation(std::string_view text, std::size_t pos) const {
  return MatchList(table_.punctuation, kBuiltInPunctuation, text, pos);
}

std::size_t MathMatcher::Comparison(std::string_view text, std::size_t pos) const {
  return MatchList(table_.comparison, kBuiltInComparison, text, pos);
}

std::size_t MathMatcher::Spacing(std::string_view text, std::size_t pos) const {
  return MatchLength(kSpacingCommands, text, pos);
}

}  // namespace obc::math

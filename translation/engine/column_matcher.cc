#include "engine/column_matcher.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "frame/user_messages.h"

namespace obc {

namespace {

using format::ColumnKind;
using format::ColumnRef;
using format::Rule;
using format::RuleTableView;

constexpr std::size_t kConcatLimit = kLiteralConcatLimit;

bool IsAnchor(std::string_view s) { return format::IsAnchorString(s); }

// An anchor matches with length 1 without reading text; the length never
// reaches past either end of the input.
std::size_t AnchorLength(std::size_t pos, std::size_t size, bool forward) {
  return forward ? (pos < size ? 1 : 0) : (pos > 0 ? 1 : 0);
}

// The folded form of `s` at `i`: single bytes through the fold map; at the
// first byte of a multi-byte character its whole folded code point (its low
// 8 bits alone would make characters such as U+2202 and U+2502 equal), at
// its other bytes 0. `continuation` carries the remaining bytes of the
// current character.
uint32_t FoldedUnit(const FoldMaps& fold, std::string_view s, std::size_t i,
                    std::size_t* continuation) {
  if (*continuation > 0) {
    --*continuation;
    return 0;
  }
  std::size_t length = 1;
  const uint32_t unit = FoldedKey(fold, s.substr(i), &length);
  *continuation = length == 0 ? 0 : length - 1;
  return unit;
}

bool AllAscii(const char* s, std::size_t n) {
  uint8_t any = 0;
  for (std::size_t i = 0; i < n; ++i) any |= static_cast<uint8_t>(s[i]);
  return any < 0x80;
}

}  // namespace

// REQUIRES: a.size() == b.size()
bool FoldedEqual(const FoldMaps& fold, std::string_view a, std::string_view b) {
  // Single bytes fold byte to byte through the fold map, and so do the ASCII
  // bytes of a multi-byte table, which start no character of several bytes.
  if (!fold.multi_byte || (AllAscii(a.data(), a.size()) && AllAscii(b.data(), b.size()))) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (fold.fold[static_cast<uint8_t>(a[i])] != fold.fold[static_cast<uint8_t>(b[i])]) {
        return false;
      }
    }
    return true;
  }
  std::size_t ca = 0, cb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldedUnit(fold, a, i, &ca) != FoldedUnit(fold, b, i, &cb)) return false;
  }
  return true;
}


bool ColumnMatcher::AnchorHolds(uint8_t code, std::size_t pos) const {
  switch (code) {
    case format::kAnchorStartOfParagraph:
      return line_flag_ && pos == 0;
    case format::kAnchorEndOfParagraph:
      return input_.substr(std::min(pos, input_.size())) == "\n";
    case format::kAnchorEndOfText:
      return pos >= input_.size();
    default:
      break;
  }
  if (format::IsEmptyLineAnchor(code)) {
    const uint32_t k = code - format::kAnchorFirstEmptyLine;
    return line_flag_ && pos == 0 && lead_.empty_lines >= k + 1;
  }
  return false;
}


bool ColumnMatcher::MatchString(const PreparedTable& t, std::string_view s, std::size_t pos, bool forward,
                         Fold fold, std::size_t* length) const {
  if (IsAnchor(s)) {
    if (!AnchorHolds(static_cast<uint8_t>(s[1]), pos)) return false;
    *length = AnchorLength(pos, input_.size(), forward);
    return true;
  }
  std::string_view here;
  if (forward) {
    if (pos > input_.size() || input_.size() - pos < s.size()) return false;
    here = input_.substr(pos, s.size());
  } else {
    if (pos < s.size()) return false;
    here = input_.substr(pos - s.size(), s.size());
  }
  bool equal = here == s;
  if (fold == Fold::kFold) equal = FoldEquals(t, here, s);
  if (fold == Fold::kFoldByCharacter) equal = FoldedEqual(t.fold, here, s);
  if (!equal) return false;
  *length = s.size();
  return true;
}

bool ColumnMatcher::MatchLiteral(const PreparedTable& t, ColumnRef column, std::size_t pos, bool forward,
                          Fold fold, std::size_t* length) const {
  const RuleTableView& view = t.view;
  const uint32_t n = RuleTableView::column_length(column);
  std::size_t total = 0, at = pos, built = 0;
  for (uint32_t k = 0; k < n; ++k) {
    const uint32_t i = forward ? k : n - 1 - k;
    const std::string_view s = view.string(column.start + i);
    if (built + s.size() > kConcatLimit) break;  // the concatenation stops here
    built += s.size();
    std::size_t l = 0;
    if (!MatchString(t, s, at, forward, fold, &l)) return false;
    total += l;
    at = forward ? at + l : at - l;
  }
  *length = total;
  return true;
}

std::size_t ColumnMatcher::LiteralLength(const PreparedTable& t, ColumnRef column) const {
  const uint32_t n = RuleTableView::column_length(column);
  std::size_t total = 0;
  for (uint32_t k = 0; k < n; ++k) {
    const std::string_view s = t.view.string(column.start + k);
    if (total + s.size() > kConcatLimit) break;
    total += IsAnchor(s) ? 1 : s.size();
  }
  return total;
}

bool ColumnMatcher::MatchAlternative(const PreparedTable& t, std::string_view s, std::size_t pos,
                              bool forward, std::size_t* length) const {
  if (IsAnchor(s)) {
    const auto code = static_cast<uint8_t>(s[1]);
    if (!format::AnchorMatchesInList(code, forward) || !AnchorHolds(code, pos)) return false;
    *length = AnchorLength(pos, input_.size(), forward);
    return true;
  }
  return MatchString(t, s, pos, forward, Fold::kNone, length);
}

bool ColumnMatcher::MatchList(const PreparedTable& t, uint32_t index, std::size_t pos,
                              bool forward, std::size_t* length) const {
  const PreparedTable::ListRuleData& data = t.list_rules[index];
  const format::ListRule& rule = data.rule;
  const std::string_view* alternatives = t.list_alternatives.data() + data.first_alternative;
  // One occurrence at `at`: the first alternative that fits (only `bound`
  // when it is set).
  auto occurrence = [&](std::size_t at, int64_t bound, int64_t* which, std::size_t* l) {
    if (bound >= 0) {
      if (!MatchAlternative(t, alternatives[bound], at, forward, l)) return false;
      *which = bound;
      return true;
    }
    // Only the alternatives that can begin (or end) with the byte next to
    // `at`, in list order.
    std::size_t key = 256;
    if (forward ? at < input_.size() : at > 0 && at <= input_.size()) {
      key = static_cast<uint8_t>(input_[forward ? at : at - 1]);
    }
    const std::size_t bucket = data.first_offset + (forward ? 0 : PreparedTable::kListBuckets) + key;
    const uint32_t* offsets = t.list_candidate_offsets.data();
    const char* const input = input_.data();
    const std::size_t size = input_.size();
    for (uint32_t k = offsets[bucket]; k < offsets[bucket + 1]; ++k) {
      const uint32_t j = t.list_candidates[k];
      const std::string_view s = alternatives[j];
      if (!IsAnchor(s) && at <= size) {
        // A plain alternative, compared as it is (MatchAlternative's
        // comparison, written out for the long lists).
        const std::size_t n = s.size();
        if (forward ? size - at < n : at < n) continue;
        const char* here = forward ? input + at : input + at - n;
        if (n >= 2 && here[1] != s[1]) continue;
        if (std::memcmp(here, s.data(), n) != 0) continue;
        *l = n;
        *which = j;
        return true;
      }
      if (MatchAlternative(t, s, at, forward, l)) {
        *which = j;
        return true;
      }
    }
    return false;
  };
  int64_t first = -1;
  std::size_t l = 0;
  if (!occurrence(pos, -1, &first, &l)) {
    if (rule.count > 0) return false;
    *length = 0;
    return true;
  }
  std::size_t total = l;
  std::size_t at = forward ? pos + l : pos - l;
  int64_t occurrences = 1;
  const bool same = rule.mark == format::kMarkExactlySame || rule.mark == format::kMarkAtLeastSame;
  const int64_t bound = same ? first : -1;
  int64_t which = 0;
  if (rule.mark == format::kMarkExactly || rule.mark == format::kMarkExactlySame) {
    while (occurrences < rule.count) {
      if (!occurrence(at, bound, &which, &l)) return false;
      total += l;
      at = forward ? at + l : at - l;
      ++occurrences;
    }
  } else if (rule.mark == format::kMarkAtLeast || rule.mark == format::kMarkAtLeastSame) {
    while (occurrence(at, bound, &which, &l) && l > 0) {
      total += l;
      at = forward ? at + l : at - l;
      ++occurrences;
    }
    if (occurrences < rule.count) return false;
  }
  *length = total;
  return true;
}

void ColumnMatcher::AddToCapture(std::string_view piece, bool forward) {
  if (capture_slot_ < 0) return;
  std::string& slot = state_.slots[static_cast<std::size_t>(capture_slot_)];
  const std::size_t room = kSlotSize - 1 - std::min(slot.size(), kSlotSize - 1);
  piece = piece.substr(0, std::min(room, piece.size()));
  if (forward) {
    slot.append(piece);
  } else {
    slot.insert(0, piece);
  }
}

bool ColumnMatcher::MatchPattern(const PreparedTable& t, TableState& ts, ColumnRef column,
                                 std::size_t pos, bool forward, Fold string_fold,
                                 std::size_t* length) {
  const RuleTableView& view = t.view;
  const uint32_t n = RuleTableView::column_length(column);
  const int32_t start_kind = forward ? format::kElementCaptureStart : format::kElementCaptureEnd;
  const int32_t end_kind = forward ? format::kElementCaptureEnd : format::kElementCaptureStart;
  std::size_t at = pos;
  capture_slot_ = -1;
  for (uint32_t k = 0; k < n; ++k) {
    const uint32_t i = forward ? k : n - 1 - k;
    const format::PatternElement e = view.pattern_element(column.start + i);
    std::size_t l = 0;
    if (e.kind == format::kElementString) {
      const std::string_view s = view.string(static_cast<uint32_t>(e.argument));
      if (!MatchString(t, s, at, forward, string_fold, &l)) return false;
      AddToCapture(forward ? input_.substr(at, l) : input_.substr(at - l, l), forward);
    } else if (e.kind == format::kElementListRule) {
      if (!MatchList(t, static_cast<uint32_t>(e.argument), at, forward, &l)) return false;
      AddToCapture(forward ? input_.substr(at, l) : input_.substr(at - l, l), forward);
    } else if (e.kind == start_kind) {
      // Backwards the slot is named by the element that ends the capture,
      // which is read after this one.
      int32_t slot = e.argument;
      if (!forward) {
        slot = -1;
        for (uint32_t j = i; j-- > 0;) {
          const format::PatternElement before = view.pattern_element(column.start + j);
          if (before.kind == format::kElementCaptureStart) {
            slot = before.argument;
            break;
          }
        }
      }
      if (slot >= 0 && static_cast<uint32_t>(slot) < kSlotCount) {
        state_.slots[static_cast<std::size_t>(slot)].clear();
        capture_slot_ = slot;
      }
    } else if (e.kind == end_kind) {
      if (capture_slot_ >= 0) {
        state_.SetCaptureFlag(static_cast<std::size_t>(capture_slot_));
        capture_slot_ = -1;
      }
    } else if (e.kind == format::kElementParameter) {
      if (e.argument < 0 || static_cast<uint32_t>(e.argument) >= kSlotCount) return false;
      const auto slot = static_cast<std::size_t>(e.argument);
      const std::string& text =
          state_.capture_flags[slot] != 0 ? state_.slots[slot] : state_.saved[slot];
      // Slot text may come from another input, holding a zero byte: then the
      // fold compares it character by character.
      Fold fold = Fold::kNone;
      if (FoldMatch(t)) {
        fold = text.find('\0') == std::string::npos ? Fold::kFold : Fold::kFoldByCharacter;
      }
      if (!text.empty() && !MatchString(t, text, at, forward, fold, &l)) return false;
    } else {
      // A kind the engine does not know: the rule fails, and the table's
      // author is told once.
      if (!ts.unknown_element_warned) {
        ts.unknown_element_warned = true;
        ShowWarning(e.kind < 0 ? "Unknown element" : "Lists are not allowed in rules");
      }
      capture_slot_ = -1;
      return false;
    }
    at = forward ? at + l : at - l;
  }
  capture_slot_ = -1;
  *length = forward ? at - pos : pos - at;
  return true;
}

bool ColumnMatcher::MatchColumn(const PreparedTable& t, TableState& ts, ColumnRef column,
                                std::size_t* length) {
  const Fold fold = FoldMatch(t) ? Fold::kFold : Fold::kNone;
  switch (t.view.column_kind(column)) {
    case ColumnKind::kEmpty:
      return false;
    case ColumnKind::kLiteral:
      return MatchLiteral(t, column, pos_, true, fold, length);
    case ColumnKind::kPattern:
      return MatchPattern(t, ts, column, pos_, true, fold, length);
  }
  return false;
}

bool ColumnMatcher::TestContext(const PreparedTable& t, TableState& ts, ColumnRef column,
                                std::size_t pos, bool forward) {
  std::size_t length = 0;
  switch (t.view.column_kind(column)) {
    case ColumnKind::kEmpty:
      return true;
    case ColumnKind::kLiteral:
      return MatchLiteral(t, column, pos, forward, Fold::kFold, &length);
    case ColumnKind::kPattern:
      return MatchPattern(t, ts, column, pos, forward, Fold::kFold, &length);
  }
  return false;
}

bool ColumnMatcher::MatchRuleColumn(const PreparedTable& t, TableState& ts, uint32_t index,
                                    const Rule& rule, std::size_t* length) {
  const PreparedTable::MatchCandidate& c = t.match_candidates[index];
  if (c.has_single_literal) {
    const std::string_view s = t.single_literal[index];
    if (!(c.prefix_is_whole && prefixes_apply_) && !SingleLiteralMatches(t, s)) return false;
    *length = s.size();
    return true;
  }
  return MatchColumn(t, ts, rule.match, length);
}

bool ColumnMatcher::TryMatchRule(const PreparedTable& t, TableState& ts, uint32_t index,
                                 const Rule& rule, std::size_t* matched) {
  static constexpr std::array<const char*, 8> kOrders = {"MRL", "LMR", "RML", "MLR",
                                                         "MRL", "LRM", "RLM", "MRL"};
  const uint32_t order =
      ((rule.condition.test_mask & rule.condition.test_value) >> format::kColumnOrderShift) & 7;
  bool match_done = false;
  std::size_t length = 0;
  for (const char* c = kOrders[order]; *c != '\0'; ++c) {
    if (*c == 'M') {
      if (!match_done && !MatchRuleColumn(t, ts, index, rule, &length)) return false;
      match_done = true;
    } else if (*c == 'L') {
      if (!TestContext(t, ts, rule.left, pos_, false)) return false;
    } else {
      // The right context follows the matched text: before the match column
      // is tested its length is that of a literal, or the pattern is
      // matched first to learn it.
      if (!match_done) {
        if (t.view.column_kind(rule.match) == ColumnKind::kLiteral) {
          length = LiteralLength(t, rule.match);
        } else {
          if (!MatchRuleColumn(t, ts, index, rule, &length)) return false;
          match_done = true;
        }
      }
      if (!TestContext(t, ts, rule.right, pos_ + length, true)) return false;
    }
  }
  // A match of no text would never move on.
  if (length == 0) return false;
  *matched = length;
  return true;
}

bool ColumnMatcher::TryContextRule(const PreparedTable& t, TableState& ts, const Rule& rule) {
  const uint32_t order =
      ((rule.condition.test_mask & rule.condition.test_value) >> format::kColumnOrderShift) & 7;
  if (order == 1 || order == 3 || order == 5) {
    return TestContext(t, ts, rule.left, pos_, false) && TestContext(t, ts, rule.right, pos_, true);
  }
  return TestContext(t, ts, rule.right, pos_, true) && TestContext(t, ts, rule.left, pos_, false);
}

}  // namespace obc

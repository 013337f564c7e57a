#include "engine/context_filter.h"

#include <map>
#include <optional>
#include <tuple>

#include "engine/prepared_table.h"

namespace obc {

namespace {

using format::ColumnKind;
using format::RuleTableView;

class FilterBuilder {
 public:
  // What a list rule's alternatives add to a filter read in one direction,
  // worked out the first time the list is met.
  struct ListBytes {
    bool known = false;
    bool usable = false;
    ContextFilter filter;
    // Its one-byte alternatives (ExactBytes).
    bool exact_known = false;
    ByteSet exact;
  };
  using ListCache = std::vector<ListBytes>;

  // `cache`: one entry per list rule, for this direction.
  FilterBuilder(const PreparedTable& t, ListCache& cache, bool forward)
      : t_(t), cache_(cache), forward_(forward) {}

  // Whether the filter built last decides its context (see
  // ContextFilters::decided); an empty context is decided too.
  bool exact() const { return exact_; }
  // Whether the filter built last decides its context for the bytes of its
  // `exact` set alone.
  bool exact_by_byte() const { return exact_by_byte_; }

  // The filter of a context column; nothing when any byte could pass.
  std::optional<ContextFilter> Build(format::ColumnRef column) {
    const RuleTableView& view = t_.view;
    const ColumnKind kind = view.column_kind(column);
    exact_ = kind == ColumnKind::kEmpty;
    exact_by_byte_ = false;
    if (kind == ColumnKind::kEmpty) return std::nullopt;
    const uint32_t n = RuleTableView::column_length(column);
    exact_ = IsOneByte(column, kind, n);
    if (kind == ColumnKind::kLiteral) {
      for (uint32_t k = 0; k < n; ++k) {
        const std::string_view s = view.string(column.start + (forward_ ? k : n - 1 - k));
        if (s.size() > kLiteralConcatLimit) return std::nullopt;
        if (s.empty()) continue;
        if (!AddString(s)) return std::nullopt;
        return filter_;
      }
      return std::nullopt;
    }
    std::optional<ContextFilter> f = BuildPattern(column, 0);
    if (f) AddRun(column, &*f);
    if (f && !exact_) AddExactBytes(column, n, &*f);
    return f;
  }

 private:
  // The filter of a pattern's elements from the k-th read on.
  std::optional<ContextFilter> BuildPattern(format::ColumnRef column, uint32_t from) {
    const RuleTableView& view = t_.view;
    const uint32_t n = RuleTableView::column_length(column);
    for (uint32_t k = from; k < n; ++k) {
      const format::PatternElement e =
          view.pattern_element(column.start + (forward_ ? k : n - 1 - k));
      if (e.kind == format::kElementCaptureStart || e.kind == format::kElementCaptureEnd) continue;
      if (e.kind == format::kElementString) {
        const std::string_view s = view.string(static_cast<uint32_t>(e.argument));
        if (s.empty()) continue;
        if (!AddString(s)) return std::nullopt;
        return filter_;
      }
      if (e.kind != format::kElementListRule) return std::nullopt;
      bool may_be_empty = false;
      if (!AddList(static_cast<uint32_t>(e.argument), &may_be_empty)) return std::nullopt;
      if (!may_be_empty) return filter_;
    }
    return std::nullopt;  // the whole context may read nothing
  }

  // Where the pattern's first element read is a list rule repeated as
  // often as it occurs (the `*` mark without "the same"), every alternative
  // one plain byte, and what follows has a filter: the run filter.
  void AddRun(format::ColumnRef column, ContextFilter* f) {
    const RuleTableView& view = t_.view;
    const uint32_t n = RuleTableView::column_length(column);
    uint32_t k = 0;
    format::PatternElement e{};
    for (; k < n; ++k) {
      e = view.pattern_element(column.start + (forward_ ? k : n - 1 - k));
      if (e.kind != format::kElementCaptureStart && e.kind != format::kElementCaptureEnd) break;
    }
    if (k >= n || e.kind != format::kElementListRule) return;
    const auto index = static_cast<uint32_t>(e.argument);
    if (index >= t_.list_rules.size()) return;
    const PreparedTable::ListRuleData& d = t_.list_rules[index];
    if (d.rule.mark != format::kMarkAtLeast || d.rule.alternatives == 0) return;
    ByteSet run;
    for (uint32_t j = 0; j < d.rule.alternatives; ++j) {
      const std::string_view s = t_.list_alternatives[d.first_alternative + j];
      if (s.size() != 1) return;
      run.Add(static_cast<uint8_t>(s[0]));
    }
    FilterBuilder rest(t_, cache_, forward_);
    const std::optional<ContextFilter> after = rest.BuildPattern(column, k + 1);
    if (!after) return;
    f->has_run = true;
    f->run = run;
    f->after_run.bits = after->bytes;
    f->after_run_edge = after->edge;
  }

  void Add(uint8_t b) { filter_.bytes[b >> 6] |= uint64_t{1} << (b & 63); }

  // A context that reads exactly one byte, which matches when it is in the
  // filter: one one-byte string, or one list rule read once whose
  // alternatives are all one byte.
  bool IsOneByte(format::ColumnRef column, ColumnKind kind, uint32_t n) const {
    if (n != 1) return false;
    const RuleTableView& view = t_.view;
    if (kind == ColumnKind::kLiteral) {
      const std::string_view s = view.string(column.start);
      return s.size() == 1;
    }
    const format::PatternElement e = view.pattern_element(column.start);
    if (e.kind == format::kElementString) {
      return view.string(static_cast<uint32_t>(e.argument)).size() == 1;
    }
    const PreparedTable::ListRuleData* d = ListReadOnce(e);
    if (d == nullptr) return false;
    for (uint32_t j = 0; j < d->rule.alternatives; ++j) {
      if (t_.list_alternatives[d->first_alternative + j].size() != 1) return false;
    }
    return true;
  }

  // The list rule of a pattern element that is a list rule read once (a
  // count of 1, or no mark and a count above 0) with alternatives; nullptr
  // for any other element.
  const PreparedTable::ListRuleData* ListReadOnce(const format::PatternElement& e) const {
    if (e.kind != format::kElementListRule) return nullptr;
    const auto index = static_cast<uint32_t>(e.argument);
    if (index >= t_.list_rules.size()) return nullptr;
    const PreparedTable::ListRuleData& d = t_.list_rules[index];
    const uint32_t mark = d.rule.mark;
    const bool marked = mark == format::kMarkExactly || mark == format::kMarkAtLeast ||
                        mark == format::kMarkExactlySame || mark == format::kMarkAtLeastSame;
    if (marked ? d.rule.count != 1 : d.rule.count < 1) return nullptr;
    if (d.rule.alternatives == 0) return nullptr;
    return &d;
  }

  // The bytes on which a pattern of list rules surely holds, when it is
  // read from the byte next to the position: lists that may occur no time
  // and of which no alternative can stand on the byte (they read nothing
  // there), then, read last, a list read once that has the byte as an
  // alternative (a word's start: no opening punctuation, then a blank).
  // Next to any other byte the context must be tried.
  void AddExactBytes(format::ColumnRef column, uint32_t n, ContextFilter* f) {
    ByteSet alive;  // the bytes on which every list read so far reads nothing
    alive.bits.fill(~uint64_t{0});
    for (uint32_t k = 0; k < n; ++k) {
      const format::PatternElement e =
          t_.view.pattern_element(column.start + (forward_ ? k : n - 1 - k));
      if (e.kind != format::kElementListRule) return;
      const auto index = static_cast<uint32_t>(e.argument);
      if (k + 1 == n) {
        const PreparedTable::ListRuleData* d = ListReadOnce(e);
        if (d == nullptr) return;
        ListBytes& known = cache_[index];
        if (!known.exact_known) {
          known.exact = ExactBytes(*d);
          known.exact_known = true;
        }
        for (std::size_t w = 0; w < alive.bits.size(); ++w) {
          f->exact.bits[w] = alive.bits[w] & known.exact.bits[w];
        }
        exact_by_byte_ = f->exact != ByteSet{};
        return;
      }
      if (index >= t_.list_rules.size() || t_.list_rules[index].rule.count > 0) return;
      const ListBytes& known = ListFilter(index);
      if (!known.usable) return;
      for (std::size_t w = 0; w < alive.bits.size(); ++w) {
        alive.bits[w] &= ~known.filter.bytes[w];
      }
    }
  }

  // The bytes that are one-byte alternatives of the list: read once, the
  // list holds on such a byte whatever its other alternatives are.
  ByteSet ExactBytes(const PreparedTable::ListRuleData& d) const {
    ByteSet exact;
    for (uint32_t j = 0; j < d.rule.alternatives; ++j) {
      const std::string_view s = t_.list_alternatives[d.first_alternative + j];
      if (s.size() == 1) exact.Add(static_cast<uint8_t>(s[0]));
    }
    return exact;
  }

  // An anchor read where it holds: false when it could hold with a byte
  // there that the filter would not know.
  bool AddAnchor(uint8_t code) {
    if (forward_ && code == format::kAnchorEndOfText) {
      filter_.edge = true;
      return true;
    }
    if (forward_ && code == format::kAnchorEndOfParagraph) {
      Add('\n');
      return true;
    }
    if (!forward_ && (code == format::kAnchorStartOfParagraph || format::IsEmptyLineAnchor(code))) {
      filter_.edge = true;
      return true;
    }
    return false;
  }

  // A string compared with folding, as contexts compare them.
  bool AddString(std::string_view s) {
    if (format::IsAnchorString(s)) return AddAnchor(static_cast<uint8_t>(s[1]));
    const auto b = static_cast<uint8_t>(forward_ ? s.front() : s.back());
    if (t_.fold_identity) {
      Add(b);
      return true;
    }
    const uint8_t folded = t_.fold.fold[b];
    for (int c = 0; c < 256; ++c) {
      if (t_.fold.fold[static_cast<std::size_t>(c)] == folded) Add(static_cast<uint8_t>(c));
    }
    return true;
  }

  // The alternatives of a list rule, compared as they are.
  bool AddList(uint32_t index, bool* may_be_empty) {
    if (index >= t_.list_rules.size()) return false;
    *may_be_empty = t_.list_rules[index].rule.count <= 0;
    const ListBytes& known = ListFilter(index);
    if (!known.usable) return false;
    for (std::size_t w = 0; w < filter_.bytes.size(); ++w)
      filter_.bytes[w] |= known.filter.bytes[w];
    filter_.edge = filter_.edge || known.filter.edge;
    return true;
  }

  // The bytes list rule `index` (in range) can stand on, worked out once.
  const ListBytes& ListFilter(uint32_t index) {
    ListBytes& known = cache_[index];
    if (!known.known) {
      FilterBuilder alone(t_, cache_, forward_);
      known.usable = alone.AddAlternatives(index);
      known.filter = alone.filter_;
      known.known = true;
    }
    return known;
  }

  bool AddAlternatives(uint32_t index) {
    const PreparedTable::ListRuleData& d = t_.list_rules[index];
    for (uint32_t j = 0; j < d.rule.alternatives; ++j) {
      const std::string_view s = t_.list_alternatives[d.first_alternative + j];
      if (s.empty()) return false;
      if (format::IsAnchorString(s)) {
        const auto code = static_cast<uint8_t>(s[1]);
        if (format::AnchorMatchesInList(code, forward_) && !AddAnchor(code)) return false;
        continue;
      }
      Add(static_cast<uint8_t>(forward_ ? s.front() : s.back()));
    }
    return true;
  }

  const PreparedTable& t_;
  ListCache& cache_;
  bool forward_;
  ContextFilter filter_;
  bool exact_ = false;
  bool exact_by_byte_ = false;
};

}  // namespace

ContextFilters BuildContextFilters(const PreparedTable& table) {
  ContextFilters out;
  // A fold of whole characters compares other bytes than the fold map
  // gives, and a rule with an unknown element must be tried to warn.
  if (!table.fold_bytewise || table.view.unknown_element_count() != 0) return out;
  out.filters.push_back({});
  FilterBuilder::ListCache forward_lists(table.list_rules.size()),
      backward_lists(table.list_rules.size());
  using Key = std::tuple<std::array<uint64_t, 4>, bool, bool, ByteSet, ByteSet, bool, ByteSet>;
  std::map<Key, uint16_t> known;
  auto id_of = [&](const std::optional<ContextFilter>& f) -> uint16_t {
    if (!f) return 0;
    const Key key{f->bytes, f->edge, f->has_run, f->run, f->after_run, f->after_run_edge, f->exact};
    const auto found = known.find(key);
    if (found != known.end()) return found->second;
    if (out.filters.size() >= 0xFFFF) return 0;
    const auto id = static_cast<uint16_t>(out.filters.size());
    out.filters.push_back(*f);
    known.emplace(key, id);
    return id;
  };
  out.left.reserve(table.match_rules.size());
  out.right.reserve(table.match_rules.size());
  out.decided.reserve(table.match_rules.size());
  for (std::size_t i = 0; i < table.match_rules.size(); ++i) {
    const format::Rule& rule = table.match_rules[i];
    FilterBuilder left(table, backward_lists, false), right(table, forward_lists, true);
    const std::optional<ContextFilter> left_filter = left.Build(rule.left);
    const std::optional<ContextFilter> right_filter = right.Build(rule.right);
    const uint16_t left_id = id_of(left_filter), right_id = id_of(right_filter);
    out.left.push_back(left_id);
    out.right.push_back(right_id);
    // A context decided by its filter must have one (a filter id of 0 on a
    // context that is not empty would let every byte pass).
    const bool left_decided = left.exact() && (rule.left.count == 0 || left_id != 0);
    const bool right_decided = right.exact() && (rule.right.count == 0 || right_id != 0);
    const bool left_by_byte = !left_decided && left.exact_by_byte() && left_id != 0;
    const bool right_by_byte = !right_decided && right.exact_by_byte() && right_id != 0;
    uint8_t decided = 0;
    if (table.match_candidates[i].has_single_literal && (left_decided || left_by_byte) &&
        (right_decided || right_by_byte)) {
      decided = left_by_byte || right_by_byte ? 0 : ContextFilters::kDecided;
      if (left_by_byte) decided |= ContextFilters::kLeftByByte;
      if (right_by_byte) decided |= ContextFilters::kRightByByte;
    }
    out.decided.push_back(decided);
  }
  return out;
}

}  // namespace obc

#include "engine/translation_engine.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/utf8.h"
#include "engine/column_matcher.h"
#include "engine/default_treatment.h"
#include "engine/recursion_lists.h"
#include "engine/rule_output.h"
#include "frame/library_state.h"
#include "frame/user_messages.h"

namespace obc {

namespace {

using format::ColumnKind;
using format::ColumnRef;
using format::Condition;
using format::Rule;
using format::RuleTableView;

constexpr std::size_t kNestedLimit = 1023;  // outputs of a nested translation

bool AllAscii(const char* s, std::size_t n) {
  uint8_t any = 0;
  for (std::size_t i = 0; i < n; ++i) any |= static_cast<uint8_t>(s[i]);
  return any < 0x80;
}

class Engine {
 public:
  Engine(TranslationHandle& handle, int lead, EngineScratch& scratch, std::string_view input,
         bool line_flag)
      : handle_(handle),
        state_(handle.state),
        lead_(*handle.tables[static_cast<std::size_t>(lead)]),
        lead_state_(handle.state.tables[static_cast<std::size_t>(lead)]),
        input_(input),
        line_flag_(line_flag),
        matcher_(handle.state, input, line_flag, lead_state_),
        scratch_(scratch),
        step_text_(scratch.text),
        step_cells_(scratch.cells) {
    step_text_.reserve(kPieceLimit + 1);
    step_cells_.reserve(kPieceLimit + 1);
  }

  void Run(std::string* text, std::size_t text_capacity, std::string* cells,
           std::size_t cell_capacity);

 private:
  static bool FoldMatch(const PreparedTable& t) { return (t.load_flags & kLoadFold) != 0; }
  uint32_t OptionsInForce(const TableState& s) const { return s.option_bits | options_word_; }
  bool ConditionHolds(const TableState& s, const Condition& c) const {
    const uint32_t m = c.test_mask & format::kConditionCallerMask;
    return (OptionsInForce(s) & m) == (c.test_value & m);
  }

  // A fired rule's state result: the table's option bits and the
  // process-wide ones take the set bits.
  void ChangeOptions(TableState& s, uint32_t set_mask, uint32_t set_value) {
    s.option_bits = ((s.option_bits & ~set_mask) | (set_value & set_mask)) & kTableOptionsMask;
    options_word_ = ((options_word_ & ~set_mask) | (set_value & set_mask)) & kProcessOptionsMask;
  }

  void Fire(std::size_t table, const Rule& rule, std::size_t guard, std::size_t matched);
  // Inlined into Run, its one caller: as a call of its own it cost 3 % of
  // the uncontracted table's instructions.
  [[gnu::always_inline]] inline bool SelectMatchRule(std::size_t table);
  bool SelectContextRule(std::size_t table);
  void DefaultTreatment(const PreparedTable& t);
  void CallLibrary(const PreparedTable& t, const TableState& s);
  void SureSteps(const PreparedTable& t, TableState& s, std::string* text, std::size_t text_limit,
                 std::string* cells, std::size_t cell_limit);
  bool DecidedStep(const PreparedTable& t, TableState& s, std::string* text,
                   std::size_t text_limit, std::string* cells, std::size_t cell_limit);

  TranslationHandle& handle_;
  TranslationState& state_;
  const PreparedTable& lead_;
  TableState& lead_state_;
  std::string_view input_;
  bool line_flag_;
  // The process-wide options word (the library state's), read for every
  // candidate rule.
  uint32_t& options_word_ = State().options_word;
  std::size_t pos_ = 0;
  ColumnMatcher matcher_;

  EngineScratch& scratch_;
  std::string& step_text_;
  std::string& step_cells_;
  // The step result: its pieces are formed in the buffers above, or are
  // the firing rule's fixed output.
  std::size_t consumed_ = 0;
  bool fixed_pieces_ = false;
  std::string_view text_piece_;
  std::string_view cells_piece_;
};

void Engine::Fire(std::size_t table, const Rule& rule, std::size_t guard, std::size_t matched) {
  const PreparedTable& t = *handle_.tables[table];
  TableState& ts = state_.tables[table];
  if (state_.any_capture_flag) {
    for (std::size_t k = 0; k < kSlotCount; ++k) {
      if (state_.capture_flags[k] != 0) {
        state_.saved[k] = state_.slots[k];
        state_.capture_flags[k] = 0;
      }
    }
    state_.any_capture_flag = false;
  }
  const RuleTableView& view = t.view;
  const PreparedTable::FixedOutput& fixed = t.fixed_outputs[guard];
  if (fixed.text_length != PreparedTable::kNotFixed) {
    const char* at = t.fixed_pool.data() + fixed.offset;
    text_piece_ = std::string_view(at, fixed.text_length);
    cells_piece_ = std::string_view(at + fixed.text_length, fixed.cell_length);
    fixed_pieces_ = true;
  } else {
    fixed_pieces_ = false;
    const std::string_view matched_text = input_.substr(pos_, matched);
    step_text_.clear();
    step_cells_.clear();
    if (HasRuleOutput(rule)) {
      AppendRuleOutput(t, rule, matched_text, &step_text_, &step_cells_);
    } else if (rule.action == format::kActionSlot) {
      if (rule.start < kSlotCount) AppendCut(&step_text_, state_.saved[rule.start], kPieceLimit);
      AppendCut(&step_cells_, view.cells(rule), kPieceLimit);
      if (rule.cell_count < 0) {
        step_cells_.clear();
        DeriveCells(t, step_text_, &step_cells_);
        if (step_cells_.size() > kPieceLimit) step_cells_.resize(kPieceLimit);
      }
    } else if (ts.guards[guard] != 0) {
      // The rule is inside its own translation: its matched text stands.
      AppendCut(&step_text_, matched_text, kPieceLimit);
      DeriveCells(t, step_text_, &step_cells_);
      if (step_cells_.size() > kPieceLimit) step_cells_.resize(kPieceLimit);
    } else {
      std::string& source = scratch_.nested_source;
      source.clear();
      if (rule.action == format::kActionTranslateSlot) {
        if (rule.start < kSlotCount) source = state_.saved[rule.start];
      } else {
        source = view.string(rule.start);
      }
      std::string& text = scratch_.nested_text;
      std::string& cells = scratch_.nested_cells;
      text.clear();
      cells.clear();
      ts.guards[guard] = 1;
      const int previous = state_.current;
      state_.current = static_cast<int>(table);
      TranslateLine(
          {&handle_, source, &text, kNestedLimit + 1, &cells, kNestedLimit + 1, line_flag_});
      state_.current = previous;
      ts.guards[guard] = 0;
      AppendCut(&step_text_, text, kPieceLimit);
      if (rule.cell_count >= 0 || rule.cell_count == format::kCellsFromRecursion) {
        AppendCut(&step_cells_, cells, kPieceLimit);
      } else {
        DeriveCells(t, step_text_, &step_cells_);
        if (step_cells_.size() > kPieceLimit) step_cells_.resize(kPieceLimit);
      }
    }
  }
  consumed_ = matched;
  ChangeOptions(ts, rule.condition.set_mask, rule.condition.set_value);
}

bool Engine::SelectMatchRule(std::size_t table) {
  const PreparedTable& t = *handle_.tables[table];
  TableState& ts = state_.tables[table];
  const auto first = static_cast<uint8_t>(input_[pos_]);
  if (first == 1 || first == 2) {
    consumed_ = 1;
    fixed_pieces_ = false;
    step_text_.clear();
    step_cells_.clear();
    return true;
  }
  const RuleTableView& view = t.view;
  const std::size_t context_count = t.context_rules.size();
  // The input's first bytes as the rules' prefixes are compared with them.
  // A fold of multi-byte characters sees other bytes than the fold map
  // gives: there the prefixes are compared only when the bytes are ASCII.
  const std::size_t available = std::min<std::size_t>(input_.size() - pos_, 4);
  uint32_t here = 0;
  if (available == 4 && (!FoldMatch(t) || t.fold_identity)) {
    const auto* p = reinterpret_cast<const uint8_t*>(input_.data() + pos_);
    here = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
  } else {
    for (std::size_t j = 0; j < available; ++j) {
      const auto c = static_cast<uint8_t>(input_[pos_ + j]);
      here |= uint32_t{FoldMatch(t) ? t.fold.fold[c] : c} << (8 * j);
    }
  }
  const bool prefixes_apply =
      !(FoldMatch(t) && t.fold.multi_byte) || matcher_.FoldsBytewise(t) ||
      AllAscii(input_.data() + pos_, available);
  matcher_.set_position(pos_);
  matcher_.set_prefixes_apply(prefixes_apply);
  const uint32_t options = OptionsInForce(ts);
  const PreparedTable::MatchCandidate* candidates = t.match_candidates.data();
  // The bytes next to the contexts, as the context filters read them.
  const ContextFilters& filters = t.context_filters;
  const bool filters_apply = !filters.filters.empty() && matcher_.FoldsBytewise(t);
  const int before = pos_ == 0 ? -1 : static_cast<uint8_t>(input_[pos_ - 1]);
  // Whether a left context's filter allows the bytes before the position.
  auto LeftAllows = [&](const ContextFilter& f, int byte_before) {
    return f.Allows(byte_before) && (!f.has_run || f.RunAllows(input_, pos_, false));
  };
  // Whether candidate i can match here by its prefix and condition, read
  // without trying it.
  auto may_fire = [&](uint32_t i) {
    const PreparedTable::MatchCandidate& c = candidates[i];
    return c.prefix_length <= available &&
           ((here & c.prefix_mask) == c.prefix || !prefixes_apply) &&
           (options & c.test_mask) == c.test_value;
  };
  // Whether candidate i fires. REQUIRES: may_fire(i)
  auto try_one = [&](uint32_t i) {
    const PreparedTable::MatchCandidate& c = candidates[i];
    const Rule& rule = t.match_rules[i];
    // No contexts and one literal string (every column order comes to this
    // one comparison), or contexts that the filters decide: the literal
    // decides the rule.
    bool literal_decides = c.literal_only;
    if (!literal_decides && filters_apply) {
      const uint16_t left = filters.left[i];
      if (left != 0 && !LeftAllows(filters.filters[left], before)) return false;
      const uint16_t right = filters.right[i];
      int after = -1;
      if (right != 0 && c.has_single_literal) {
        const std::size_t at = pos_ + t.single_literal[i].size();
        after = at >= input_.size() ? -1 : static_cast<uint8_t>(input_[at]);
        const ContextFilter& f = filters.filters[right];
        if (!f.Allows(after) || (f.has_run && !f.RunAllows(input_, at, true))) return false;
      }
      const uint8_t how = filters.decided[i];
      auto decided_by = [&](uint8_t side, uint16_t filter, int byte) {
        return (how & side) == 0 ||
               (byte >= 0 && filters.filters[filter].exact.Has(static_cast<uint8_t>(byte)));
      };
      literal_decides = how != 0 && decided_by(ContextFilters::kLeftByByte, left, before) &&
                        decided_by(ContextFilters::kRightByByte, right, after);
    }
    if (literal_decides) {
      const std::string_view s = t.single_literal[i];
      if (s.empty() ||
          (!(c.prefix_is_whole && prefixes_apply) && !matcher_.SingleLiteralMatches(t, s))) {
        return false;
      }
      state_.ClearCaptureFlags();
      Fire(table, rule, context_count + i, s.size());
      return true;
    }
    state_.ClearCaptureFlags();
    std::size_t matched = 0;
    if (matcher_.TryMatchRule(t, ts, i, rule, &matched)) {
      Fire(table, rule, context_count + i, matched);
      return true;
    }
    return false;
  };
  auto try_range = [&](uint32_t from, uint32_t count) {
    for (uint32_t i = from; i < from + count; ++i) {
      if (may_fire(i) && try_one(i)) return true;
    }
    return false;
  };
  if (!view.bucket_index_valid()) {
    if (try_range(0, view.match_rule_count())) return true;
  } else {
    uint32_t key = first;
    const std::string_view rest = input_.substr(pos_);
    if (first < 0x80) {
      // An ASCII byte is its own character in every code page: its key is
      // the byte, folded where the table folds.
      if (FoldMatch(t)) key = t.fold.fold[first];
    } else if (FoldMatch(t)) {
      std::size_t length = 1;
      key = FoldedKey(t.fold, rest, &length);
    } else if (t.reads_utf8) {
      const utf8::Decoded d = utf8::DecodeOne(rest);
      if (d.length != 0) key = d.code_point;
    }
    const format::BucketRange leading = t.narrow_buckets[format::kBucketLeadingPatterns];
    if (leading.count != 0 && try_range(leading.first, leading.count)) return true;
    if (key != format::kBucketLeadingPatterns && key != format::kBucketTrailingPatterns) {
      const SecondByteIndex* index = prefixes_apply ? t.candidate_index.ForKey(key) : nullptr;
      if (index != nullptr) {
        // Only the rules whose prefixes allow the byte after the first.
        const uint32_t slot = available >= 2 ? index->slot_of[(here >> 8) & 0xFF]
                                             : index->no_second_byte_slot;
        const uint32_t* offsets = t.candidate_index.offsets.data() + index->first_offset + slot;
        const ListedCandidate* listed = t.candidate_index.listed.data();
        // may_fire in one comparison, and the left context's filter
        // before the rule is tried.
        const uint64_t here_and_options = uint64_t{here} | uint64_t{options} << 32;
        for (uint32_t k = offsets[0]; k < offsets[1]; ++k) {
          const ListedCandidate& r = listed[k];
          if ((here_and_options & r.mask) != r.value || r.prefix_length > available) continue;
          if (r.left_filter != 0 && filters_apply &&
              !LeftAllows(filters.filters[r.left_filter], before)) {
            continue;
          }
          if (r.right_filter != 0 && filters_apply) {
            const std::size_t at = pos_ + r.literal_length;
            const int after = at >= input_.size() ? -1 : static_cast<uint8_t>(input_[at]);
            const ContextFilter& f = filters.filters[r.right_filter];
            if (!f.Allows(after) || (f.has_run && !f.RunAllows(input_, at, true))) continue;
          }
          if (try_one(r.rule)) return true;
        }
      } else {
        const format::BucketRange own =
            key < t.narrow_buckets.size() ? t.narrow_buckets[key] : view.FindBucket(key);
        if (try_range(own.first, own.count)) return true;
      }
    }
    const format::BucketRange trailing = t.narrow_buckets[format::kBucketTrailingPatterns];
    if (trailing.count != 0 && try_range(trailing.first, trailing.count)) return true;
  }
  state_.ClearCaptureFlags();
  DefaultTreatment(t);
  return false;
}

bool Engine::SelectContextRule(std::size_t table) {
  const PreparedTable& t = *handle_.tables[table];
  TableState& ts = state_.tables[table];
  matcher_.set_position(pos_);
  for (uint32_t i = 0; i < t.context_rules.size(); ++i) {
    const Rule& rule = t.context_rules[i];
    if (!ConditionHolds(ts, rule.condition)) continue;
    state_.ClearCaptureFlags();
    if (matcher_.TryContextRule(t, ts, rule)) {
      Fire(table, rule, i, 0);
      return true;
    }
  }
  state_.ClearCaptureFlags();
  return false;
}

void Engine::DefaultTreatment(const PreparedTable& t) {
  fixed_pieces_ = false;
  step_text_.clear();
  step_cells_.clear();
  // (The line end of every line of a file comes here: the pieces are
  // appended to the cleared buffers rather than assigned.)
  consumed_ = AppendDefaultPieces(t, input_.substr(pos_), &step_text_, &step_cells_);
}

void Engine::CallLibrary(const PreparedTable& t, const TableState& s) {
  // The values handed over, one per setting id.
  std::array<uint32_t, format::kMaxLibrarySettingIds> values{};
  const std::size_t count = std::min(t.library_ids.size(), values.size());
  const uint32_t options = OptionsInForce(s);
  for (std::size_t i = 0; i < count; ++i) {
    const uint32_t id = t.library_ids[i];
    uint32_t v = id;
    if (t.library_id_known[i]) {
      v = options & id;
      const bool table_applies = count != 1 || id == handle_.parameter_mask;
      if (v < handle_.parameter_count && table_applies) {
        if (v == 0) {
          const uint32_t low = id & 0xFF;
          v = low == 0 ? handle_.parameter_values[0]
                       : handle_.parameter_defaults[static_cast<std::size_t>(__builtin_ctz(low))];
        } else {
          v = handle_.parameter_values[v];
        }
      }
    }
    values[i] = v;
  }
  const std::string_view rest = input_.substr(pos_);
  const std::string result = t.library.Call({values.data(), count}, rest, &handle_);
  fixed_pieces_ = false;
  step_text_.clear();
  step_cells_.clear();
  const auto d = static_cast<uint8_t>((t.flags & format::kFlagDefaultCharacterMask) >>
                                      format::kFlagDefaultCharacterShift);
  for (std::size_t i = 0; i < result.size();) {
    const char c = result[i];
    if (c == '\n' || c == '\f') {
      step_text_.push_back(c);
      step_cells_.append(c == '\n' ? kNewLineCells : kNewPageCells, 2);
      ++i;
      continue;
    }
    const CellFromCharacter cell = CharacterToCell(t.cells, std::string_view(result).substr(i));
    const std::size_t n = std::min(cell.consumed, result.size() - i);
    if (cell.has_cell) {
      step_text_.append(result, i, n);
      step_cells_.push_back(static_cast<char>(cell.cell));
    } else if ((t.flags & format::kFlagDefaultIsCell) != 0) {
      step_text_.append(CellToCharacter(t.cells, d, kModeEightDot));
      step_cells_.push_back(static_cast<char>(d));
    } else if (d == format::kDefaultItself) {
      step_text_.push_back(' ');
      step_cells_.push_back('\0');
    } else if (d != format::kDefaultNothing) {
      const char dc = static_cast<char>(d);
      const CellFromCharacter dcell = CharacterToCell(t.cells, std::string_view(&dc, 1));
      step_text_.push_back(dc);
      step_cells_.push_back(dcell.has_cell ? static_cast<char>(dcell.cell) : '\0');
    }
    i += n;
  }
  if (step_text_.size() > kPieceLimit) step_text_.resize(kPieceLimit);
  if (step_cells_.size() > kPieceLimit) step_cells_.resize(kPieceLimit);
  consumed_ = rest.size();
}

// The sure steps from the position on, as far as they go: their outputs
// are written in place where the outputs have room for the longest pieces.
void Engine::SureSteps(const PreparedTable& t, TableState& s, std::string* text,
                       std::size_t text_limit, std::string* cells, std::size_t cell_limit) {
  auto change_options = [&](const PreparedTable::SureStep& step) {
    if (step.set_mask != 0) ChangeOptions(s, step.set_mask, step.set_value);
  };
  // Where no sure step writes text (a table of cells alone), the text stays
  // as it is and the steps take the loop of cells alone.
  if (t.sure_text_max == 0) text = nullptr;
  const std::size_t rest = input_.size() - pos_;
  const std::size_t text_room = text != nullptr ? text->size() + rest * t.sure_text_max : 0;
  const std::size_t cell_room = cells != nullptr ? cells->size() + rest * t.sure_cells_max : 0;
  const char* pool = t.fixed_pool.data();
  if (text_room > text_limit || cell_room > cell_limit) {
    // Near the capacity: step by step, each piece cut where it ends.
    const PreparedTable::SureStep& step = t.sure_steps[static_cast<uint8_t>(input_[pos_])];
    const char* at = pool + step.offset;
    if (text != nullptr) AppendSmall(text, at, step.text_length, text_limit);
    if (cells != nullptr) AppendSmall(cells, at + step.text_length, step.cell_length, cell_limit);
    change_options(step);
    ++pos_;
    return;
  }
  const std::size_t text_base = text != nullptr ? text->size() : 0;
  const std::size_t cell_base = cells != nullptr ? cells->size() : 0;
  if (text != nullptr) text->resize(text_room);
  if (cells != nullptr) cells->resize(cell_room);
  char* tw = text != nullptr ? text->data() + text_base : nullptr;
  char* cw = cells != nullptr ? cells->data() + cell_base : nullptr;
  const char* const input = input_.data();
  const std::size_t size = input_.size();
  const PreparedTable::SureStep* const steps = t.sure_steps.data();
  std::size_t pos = pos_;
  if (tw == nullptr && cw != nullptr) {
    // Cells alone, the usual request: most steps give one cell.
    while (pos < size) {
      const PreparedTable::SureStep& step = steps[static_cast<uint8_t>(input[pos])];
      if (step.rule == kNoSureRule) break;
      if (step.cell_length == 1) {
        *cw++ = step.cell;
      } else {
        std::memcpy(cw, pool + step.offset + step.text_length, step.cell_length);
        cw += step.cell_length;
      }
      if (step.set_mask != 0) change_options(step);
      ++pos;
    }
  } else {
    while (pos < size) {
      const PreparedTable::SureStep& step = steps[static_cast<uint8_t>(input[pos])];
      if (step.rule == kNoSureRule) break;
      // Most steps give one character and one cell: written as bytes, not
      // through a copy call each.
      const char* at = pool + step.offset;
      if (tw != nullptr) {
        if (step.text_length == 1) {
          *tw = *at;
        } else {
          std::memcpy(tw, at, step.text_length);
        }
        tw += step.text_length;
      }
      if (cw != nullptr) {
        if (step.cell_length == 1) {
          *cw = step.cell;
        } else {
          std::memcpy(cw, at + step.text_length, step.cell_length);
        }
        cw += step.cell_length;
      }
      if (step.set_mask != 0) change_options(step);
      ++pos;
    }
  }
  pos_ = pos;
  if (text != nullptr) text->resize(static_cast<std::size_t>(tw - text->data()));
  if (cells != nullptr) cells->resize(static_cast<std::size_t>(cw - cells->data()));
}

// The step at the position when its candidates are decided by their
// conditions alone: false (nothing done) when they are not, or when none
// holds.
bool Engine::DecidedStep(const PreparedTable& t, TableState& s, std::string* text,
                         std::size_t text_limit, std::string* cells, std::size_t cell_limit) {
  const CandidateIndex& index = t.candidate_index;
  const uint16_t of = index.of_byte[static_cast<uint8_t>(input_[pos_])];
  if (of == 0) return false;
  const SecondByteIndex& x = index.indexes[of - 1u];
  uint32_t slot = x.no_second_byte_slot;
  if (pos_ + 1 < input_.size()) {
    const auto second = static_cast<uint8_t>(input_[pos_ + 1]);
    slot = x.slot_of[FoldMatch(t) ? t.fold.fold[second] : second];
  }
  if (index.decided[x.first_offset + slot] == 0) return false;
  const uint32_t options = OptionsInForce(s);
  const uint32_t* offsets = index.offsets.data() + x.first_offset + slot;
  const std::size_t context_count = t.context_rules.size();
  for (uint32_t k = offsets[0]; k < offsets[1]; ++k) {
    const uint32_t i = index.listed[k].rule;
    const PreparedTable::MatchCandidate& c = t.match_candidates[i];
    if ((options & c.test_mask) != c.test_value) continue;
    const PreparedTable::FixedOutput& f = t.fixed_outputs[context_count + i];
    const char* at = t.fixed_pool.data() + f.offset;
    if (text != nullptr) AppendSmall(text, at, f.text_length, text_limit);
    if (cells != nullptr) AppendSmall(cells, at + f.text_length, f.cell_length, cell_limit);
    const Condition& condition = t.match_rules[i].condition;
    ChangeOptions(s, condition.set_mask, condition.set_value);
    pos_ += t.single_literal[i].size();
    return true;
  }
  return false;
}

void Engine::Run(std::string* text, std::size_t text_capacity, std::string* cells,
                 std::size_t cell_capacity) {
  if (lead_state_.previous_line_non_empty) {
    lead_state_.empty_lines = 0;
    lead_state_.previous_line_non_empty = false;
  }
  if (line_flag_ && (input_.empty() || input_ == "\n")) {
    ++lead_state_.empty_lines;
  } else {
    lead_state_.previous_line_non_empty = true;
  }
  const std::size_t text_limit = text_capacity > 0 ? text_capacity - 1 : 0;
  const std::size_t cell_limit = cell_capacity > 0 ? cell_capacity - 1 : 0;
  auto append = [&]() {
    if (text != nullptr) AppendCut(text, fixed_pieces_ ? text_piece_ : step_text_, text_limit);
    if (cells != nullptr) {
      AppendCut(cells, fixed_pieces_ ? cells_piece_ : step_cells_, cell_limit);
    }
  };
  auto& tables = handle_.tables;
  // With one table of match rules and no context rules in play, a byte
  // whose rule is sure to fire (FindSureRules) takes that rule's output at
  // once.
  const PreparedTable* sure = nullptr;
  TableState* sure_state = nullptr;
  {
    std::size_t match_tables = 0, only = 0;
    bool contexts = false;
    for (std::size_t i = 0; i < tables.size(); ++i) {
      const PreparedTable& t = *tables[i];
      if ((t.load_flags & kLoadMatchRules) != 0) {
        ++match_tables;
        only = i;
      }
      if ((t.load_flags & kLoadContextRules) != 0 && !t.context_rules.empty()) contexts = true;
    }
    if (match_tables == 1 && !contexts) {
      sure = tables[only].get();
      sure_state = &state_.tables[only];
    }
  }
  // ... and where the byte's candidates are rules that the options alone
  // decide (CandidateIndex::decided), the first whose condition holds fires.
  const bool decided_lists =
      sure != nullptr && sure->narrow_buckets[format::kBucketLeadingPatterns].count == 0 &&
      !sure->candidate_index.decided.empty() &&
      (!(FoldMatch(*sure) && sure->fold.multi_byte) || matcher_.FoldsBytewise(*sure));
  // ... and a byte that no rule can start with takes the default treatment
  // at once, unless a function library would be called instead.
  const bool default_steps = sure != nullptr && sure->has_default_steps &&
                             (lead_.flags & format::kFlagFunctionLibrary) == 0;
  while (pos_ < input_.size()) {
    if (sure != nullptr &&
        sure->sure_steps[static_cast<uint8_t>(input_[pos_])].rule != kNoSureRule) {
      SureSteps(*sure, *sure_state, text, text_limit, cells, cell_limit);
      continue;
    }
    if (default_steps) {
      const PreparedTable::FixedOutput& d = sure->default_steps[static_cast<uint8_t>(input_[pos_])];
      if (d.text_length != PreparedTable::kNotFixed) {
        // No rule can start here: the default treatment, formed at load.
        const char* at = sure->fixed_pool.data() + d.offset;
        if (text != nullptr) AppendCut(text, {at, d.text_length}, text_limit);
        if (cells != nullptr) AppendCut(cells, {at + d.text_length, d.cell_length}, cell_limit);
        ++pos_;
        continue;
      }
    }
    if (decided_lists && DecidedStep(*sure, *sure_state, text, text_limit, cells, cell_limit)) {
      continue;
    }
    for (std::size_t i = tables.size(); i-- > 0;) {
      const PreparedTable& t = *tables[i];
      // Outside a candidate's test the capture flags are clear: a table
      // without context rules has nothing to do here.
      if (t.context_rules.empty()) continue;
      if ((t.load_flags & kLoadContextRules) != 0 && SelectContextRule(i)) {
        append();
        break;
      }
    }
    bool fired = false;
    bool asked = false;
    for (std::size_t i = tables.size(); i-- > 0;) {
      const PreparedTable& t = *tables[i];
      if ((t.load_flags & kLoadMatchRules) == 0) continue;
      asked = true;
      if (SelectMatchRule(i)) {
        fired = true;
        break;
      }
    }
    if (!asked) DefaultTreatment(lead_);
    if (!fired && (lead_.flags & format::kFlagFunctionLibrary) != 0) CallLibrary(lead_, lead_state_);
    append();
    pos_ += std::max<std::size_t>(consumed_, 1);
  }
}

}  // namespace

bool TranslateLine(const TranslateRequest& request) {
  TranslationHandle* handle = request.handle;
  if (handle == nullptr || handle->tables.empty()) return false;
  const int lead_index = handle->current_or_first_index();
  const PreparedTable& lead = *handle->tables[static_cast<std::size_t>(lead_index)];
  std::string* text = request.text_capacity > 0 ? request.text : nullptr;
  std::string* cells = request.cell_capacity > 0 ? request.cells : nullptr;
  // The buffers of this depth, made the first time it is reached.
  TranslationState& state = handle->state;
  if (state.scratch.size() <= state.depth) {
    state.scratch.push_back(std::make_unique<EngineScratch>());
  }
  EngineScratch& scratch = *state.scratch[state.depth];
  struct Depth {
    std::size_t& depth;
    explicit Depth(std::size_t& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  } depth(state.depth);
  if (lead.view.version() >= format::kVersionRecursion && lead.has_recursion_lists()) {
    const TranslationPass pass = [&](std::string_view line, bool line_flag, std::string* text_out,
                                     std::size_t text_capacity, std::string* cells_out,
                                     std::size_t cell_capacity) {
      Engine(*handle, lead_index, scratch, line, line_flag)
          .Run(text_out, text_capacity, cells_out, cell_capacity);
    };
    TranslateWithRecursionLists(lead, std::string(request.input), request.line_flag, text,
                                request.text_capacity, cells, request.cell_capacity, pass);
    return true;
  }
  Engine(*handle, lead_index, scratch, request.input, request.line_flag)
      .Run(text, request.text_capacity, cells, request.cell_capacity);
  return true;
}

}  // namespace obc

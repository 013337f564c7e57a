// A rule table prepared for translation: the file and everything the loader
// computes from it once (validated view, decoded rules, candidate filters,
// list buckets, braille and fold maps). Nothing in it changes after the
// load: the engine reads it through a const reference, and what a
// translation changes lives in the translation state
// (engine/translation_state.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/alias_replacement.h"
#include "engine/candidate_index.h"
#include "engine/context_filter.h"
#include "engine/cell_conversion.h"
#include "format/braille_maps.h"
#include "format/fold_maps.h"
#include "format/function_library_call.h"
#include "format/rule_table_reader.h"
#include "math/math_lists.h"

namespace obc {

// Load flags: bit 31 folds the match column through the equivalences, bit 30
// takes part in context rules, bit 29 in match rules.
inline constexpr uint32_t kLoadFold = 0x80000000;
inline constexpr uint32_t kLoadContextRules = 0x40000000;
inline constexpr uint32_t kLoadMatchRules = 0x20000000;
inline constexpr uint32_t kLoadRuleFile = 0xE0000000;
inline constexpr uint32_t kLoadExceptionList = 0x20000000;

// Bytes of the literal strings of one column that take part in a match.
inline constexpr std::size_t kLiteralConcatLimit = 1024;

struct PreparedTable {
  std::string path;
  // The file as read, less the embedded files' contents (the engine never
  // reads them); `view` reads it.
  std::string file;
  format::RuleTableView view;
  uint32_t load_flags = 0;
  uint32_t initial_option_bits = 0;  // options word bits 16-23 the load gave
  uint32_t flags = 0;                // the header's flags word as the load left it
  uint32_t extended_flags = 0;       // the extended flags, with the math flag
  bool utf8_rules = false;           // rule code page 65001
  // The engine reads its input in UTF-8 and keys characters by code point:
  // a header charset of 65001, or strings stored in UTF-8 under another
  // declared code set (a double-byte source converted when compiled).
  bool reads_utf8 = false;
  BrailleMaps braille;
  CellTable cells;  // reads `braille`
  FoldMaps fold;
  // The fold compares byte by byte through the fold map (a multi-byte fold
  // that pairs no whole characters: its ASCII bytes fold, its other bytes
  // stand for themselves), on any input without a zero byte. Then the
  // prefixes below hold every byte, not just ASCII ones.
  bool fold_bytewise = false;
  // ... and the fold map is the identity: the comparison is plain.
  bool fold_identity = false;
  std::vector<format::Preconversion> preconversions;
  // Recursion lists: item i pairs open[i], close[i] and placeholder[i].
  std::vector<std::string_view> recursion_open, recursion_close, recursion_placeholder;
  std::vector<Alias> aliases;
  math::MathTableData math;
  // Function library (flags bit 5): setting ids and whether each is one of
  // this table's interface settings.
  LoadedFunctionLibrary library;
  std::vector<uint32_t> library_ids;
  std::vector<bool> library_id_known;
  // What the engine reads first of every candidate match rule, in one
  // record per rule: up to the first 4 bytes of the string a match column
  // begins with (see the loader) as the comparison sees them (folded when
  // the load folds) with the mask of those bytes (a zero mask when the
  // column begins with no such string; a fold of multi-byte characters keeps
  // only ASCII bytes), and the caller part of the rule's condition. Lets the
  // engine pass over a rule that cannot match without reading it.
  struct MatchCandidate {
    uint32_t prefix = 0;
    uint32_t prefix_mask = 0;
    uint32_t test_mask = 0;  // condition test mask, caller bits only
    uint32_t test_value = 0;
    uint8_t prefix_length = 0;
    // The match column is one literal string or a pattern of one string
    // element (no anchor, within the concatenation limit): `single_literal`
    // of the rule holds it.
    bool has_single_literal = false;
    // ... and the rule has no contexts: the comparison decides it.
    bool literal_only = false;
    // The prefix is that whole single literal: where the prefix is compared
    // and fits, the literal matches.
    bool prefix_is_whole = false;
  };
  std::vector<MatchCandidate> match_candidates;
  // The rule records decoded once at load: the engine reads these instead
  // of decoding the file's records again.
  std::vector<format::Rule> context_rules;
  std::vector<format::Rule> match_rules;
  std::vector<std::string_view> single_literal;  // per match rule; see above
  // Per list rule: its record, where its alternatives' strings start in
  // `list_alternatives`, and where its candidate lists start in
  // `list_candidates`. An occurrence read forwards can only be an
  // alternative that begins with the byte after the position, read
  // backwards one that ends with the byte before it, or an empty or anchor
  // alternative, which reads no byte. For each direction and each byte
  // (256: no byte there) the list holds those alternatives in list order:
  // kListBuckets + 1 offsets into `list_candidates` per direction, forwards
  // first.
  static constexpr std::size_t kListBuckets = 257;
  struct ListRuleData {
    format::ListRule rule;
    uint32_t first_alternative = 0;
    uint32_t first_offset = 0;  // into list_candidate_offsets
  };
  std::vector<ListRuleData> list_rules;
  std::vector<uint32_t> list_candidate_offsets;
  std::vector<uint32_t> list_candidates;  // alternative numbers within the rule
  std::vector<std::string_view> list_alternatives;
  // Narrow buckets 0 ... 255 as match rule ranges.
  std::array<format::BucketRange, format::kNarrowBucketCount> narrow_buckets{};
  // The output of every rule whose output is fixed (engine/rule_output.h),
  // formed at load: one record per rule, context rules first; the text and
  // right after it the cells in `fixed_pool`.
  static constexpr uint16_t kNotFixed = 0xFFFF;
  struct FixedOutput {
    uint32_t offset = 0;
    uint16_t text_length = kNotFixed;
    uint16_t cell_length = 0;
  };
  std::vector<FixedOutput> fixed_outputs;
  std::string fixed_pool;
  // The larger narrow buckets' candidates by the byte after the first.
  CandidateIndex candidate_index;
  // The bytes each match rule's contexts allow next to them.
  ContextFilters context_filters;
  // Per byte, the match rule sure to fire at a position beginning with it
  // (FindSureRules), with its fixed output and option change.
  struct SureStep {
    int32_t rule = kNoSureRule;
    uint32_t offset = 0;  // into fixed_pool: the text, then the cells
    uint16_t text_length = 0;
    uint16_t cell_length = 0;
    uint32_t set_mask = 0;
    uint32_t set_value = 0;
    char cell = 0;  // the cell, when there is one alone
  };
  std::array<SureStep, 256> sure_steps{};
  // Per byte that no rule can start with (kNoRuleAtByte), a position
  // beginning with it takes the default treatment: its output, or
  // text_length kNotFixed for the other bytes.
  std::array<FixedOutput, 256> default_steps{};
  bool has_default_steps = false;
  // The longest text and cells of the sure steps.
  std::size_t sure_text_max = 0;
  std::size_t sure_cells_max = 0;

  bool has_recursion_lists() const { return view.has_recursion_lists() && !recursion_open.empty(); }
  // Recursion guards and the like: one per rule, context rules first.
  std::size_t rule_count() const { return context_rules.size() + match_rules.size(); }
};

}  // namespace obc

#include "engine/candidate_index.h"

#include "engine/prepared_table.h"
#include "engine/rule_output.h"

namespace obc {

namespace {

// Buckets with fewer rules are tried whole.
constexpr uint32_t kIndexedBucketSize = 8;

// Whether rule i of the bucket of `key`, listed in a slot that names the
// second byte (or not), matches wherever the list is read and its
// condition holds, with a fixed output: no contexts, and a literal of its
// first byte, or of its first two bytes in a named slot.
bool DecidedByCondition(const PreparedTable& table, uint32_t i, uint32_t key, bool named_slot) {
  const PreparedTable::MatchCandidate& m = table.match_candidates[i];
  if (!m.literal_only || !m.prefix_is_whole || (m.prefix & 0xFF) != key) return false;
  const std::size_t length = table.single_literal[i].size();
  if (length != m.prefix_length || !(length == 1 || (length == 2 && named_slot))) return false;
  return RuleOutputIsFixed(table.match_rules[i]);
}

}  // namespace

CandidateIndex BuildCandidateIndex(const PreparedTable& table) {
  CandidateIndex index;
  const auto& candidates = table.match_candidates;
  for (uint32_t key = 0; key < table.narrow_buckets.size(); ++key) {
    if (key == format::kBucketLeadingPatterns || key == format::kBucketTrailingPatterns) continue;
    const format::BucketRange range = table.narrow_buckets[key];
    if (range.count < kIndexedBucketSize || range.first + range.count > candidates.size()) continue;
    // The second bytes the prefixes name, in the order first met.
    SecondByteIndex x;
    std::vector<int> named;
    bool too_many = false;
    for (uint32_t i = range.first; i < range.first + range.count && !too_many; ++i) {
      const PreparedTable::MatchCandidate& c = candidates[i];
      if (c.prefix_length < 2) continue;
      const auto b = static_cast<uint8_t>(c.prefix >> 8);
      if (x.slot_of[b] != 0) continue;
      if (named.size() >= 253) too_many = true;
      named.push_back(b);
      x.slot_of[b] = static_cast<uint8_t>(named.size());
    }
    if (too_many) continue;
    x.no_second_byte_slot = static_cast<uint8_t>(named.size() + 1);
    x.first_offset = static_cast<uint32_t>(index.offsets.size());
    for (uint32_t slot = 0; slot <= x.no_second_byte_slot; ++slot) {
      index.offsets.push_back(static_cast<uint32_t>(index.candidates.size()));
      const bool named_slot = slot != x.no_second_byte_slot && slot != 0;
      bool decided = true;
      for (uint32_t i = range.first; i < range.first + range.count; ++i) {
        const PreparedTable::MatchCandidate& c = candidates[i];
        bool fits = c.prefix_length < 2;
        if (named_slot && !fits) fits = x.slot_of[static_cast<uint8_t>(c.prefix >> 8)] == slot;
        if (!fits) continue;
        index.candidates.push_back(i);
        decided = decided && DecidedByCondition(table, i, key, named_slot);
      }
      index.decided.push_back(decided ? 1 : 0);
    }
    index.offsets.push_back(static_cast<uint32_t>(index.candidates.size()));
    index.decided.push_back(0);
    index.indexes.push_back(x);
    index.of_key[key] = static_cast<uint16_t>(index.indexes.size());
  }
  const bool folds = (table.load_flags & kLoadFold) != 0;
  for (uint32_t c = 0; c < 256; ++c) {
    if (c == 1 || c == 2) continue;  // consumed alone
    if (c >= 0x80 && ((folds && table.fold.multi_byte) ||
                      (!folds && table.reads_utf8))) {
      continue;  // the key is a character of several bytes
    }
    index.of_byte[c] = index.of_key[folds ? table.fold.fold[c] : c];
  }
  return index;
}

std::vector<ListedCandidate> ListCandidates(const PreparedTable& table) {
  std::vector<ListedCandidate> out;
  out.reserve(table.candidate_index.candidates.size());
  const std::vector<uint16_t>& left = table.context_filters.left;
  for (const uint32_t i : table.candidate_index.candidates) {
    const PreparedTable::MatchCandidate& c = table.match_candidates[i];
    ListedCandidate r;
    r.mask = uint64_t{c.prefix_mask} | uint64_t{c.test_mask} << 32;
    r.value = uint64_t{c.prefix} | uint64_t{c.test_value} << 32;
    r.rule = i;
    r.left_filter = i < left.size() ? left[i] : 0;
    const std::vector<uint16_t>& right = table.context_filters.right;
    if (c.has_single_literal && i < right.size() && table.single_literal[i].size() <= 0xFFFF) {
      r.right_filter = right[i];
      r.literal_length = static_cast<uint16_t>(table.single_literal[i].size());
    }
    r.prefix_length = c.prefix_length;
    out.push_back(r);
  }
  return out;
}

std::array<int32_t, 256> FindSureRules(const PreparedTable& table) {
  std::array<int32_t, 256> sure;
  sure.fill(kNoSureRule);
  const format::RuleTableView& view = table.view;
  // A rule with an element of unknown kind warns when it is tried, so no
  // candidate may be passed over untried.
  if (!view.bucket_index_valid() || view.unknown_element_count() != 0) return sure;
  const bool folds = (table.load_flags & kLoadFold) != 0;
  const auto& candidates = table.match_candidates;
  const format::BucketRange leading = table.narrow_buckets[format::kBucketLeadingPatterns];
  const format::BucketRange trailing = table.narrow_buckets[format::kBucketTrailingPatterns];
  for (uint32_t c = 0; c < 256; ++c) {
    if (c == 1 || c == 2) continue;  // consumed alone
    if (c >= 0x80 && ((folds && table.fold.multi_byte) ||
                      (!folds && table.reads_utf8))) {
      continue;  // the key is a character of several bytes
    }
    const uint32_t key = folds ? table.fold.fold[c] : c;
    if (key == format::kBucketLeadingPatterns || key == format::kBucketTrailingPatterns) continue;
    const format::BucketRange own = table.narrow_buckets[key];
    int32_t found = kNoSureRule;
    bool decided = false;
    for (const format::BucketRange range : {leading, own, trailing}) {
      for (uint32_t i = range.first; i < range.first + range.count && !decided; ++i) {
        if (i >= candidates.size()) return sure;
        const PreparedTable::MatchCandidate& m = candidates[i];
        if (m.prefix_length >= 1 && (m.prefix & 0xFF) != key) continue;  // cannot match here
        decided = true;
        if (m.test_mask == 0 && m.literal_only && m.prefix_length == 1 &&
            table.single_literal[i].size() == 1 && RuleOutputIsFixed(table.match_rules[i])) {
          found = static_cast<int32_t>(i);
        }
      }
      if (decided) break;
    }
    sure[c] = decided ? found : kNoRuleAtByte;
  }
  return sure;
}

}  // namespace obc

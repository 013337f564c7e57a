// Candidate lists of the larger buckets of a prepared table, by the byte
// that follows the first: a rule whose prefix names another second byte
// cannot match there, so the engine tries only the rules of the list for
// the byte it reads. The lists keep bucket order, so the first rule that
// fires is the same as when the whole bucket is tried.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace obc {

struct PreparedTable;

struct SecondByteIndex {
  // Slot of each second byte: 0 for the bytes no prefix of the bucket
  // names, 1 ... n for the named ones; slot n + 1 serves a position with no
  // byte after the first.
  std::array<uint8_t, 256> slot_of{};
  uint8_t no_second_byte_slot = 0;
  // Slot k lists listed[offsets[first_offset + k]] up to
  // listed[offsets[first_offset + k + 1]].
  uint32_t first_offset = 0;
};

// A listed candidate with what rules it out without trying it: its
// prefix and condition as one masked comparison of the input's first four
// bytes (low half) and the options in force (high half), and its left
// context's filter (ContextFilters::left), and where its match column is
// one literal, its right context's filter with that literal's length.
struct ListedCandidate {
  uint64_t mask = 0;
  uint64_t value = 0;
  uint32_t rule = 0;  // match rule number
  uint16_t left_filter = 0;
  uint16_t right_filter = 0;  // 0: none, or the match column is not one literal
  uint16_t literal_length = 0;
  uint8_t prefix_length = 0;
};

struct CandidateIndex {
  // Per narrow bucket key: 1 + its index in `indexes`, 0 for none.
  std::array<uint16_t, 256> of_key{};
  std::vector<SecondByteIndex> indexes;
  std::vector<uint32_t> offsets;
  // Match rule numbers, while the table is prepared: ListCandidates turns
  // them into `listed`, and the load then frees them.
  std::vector<uint32_t> candidates;
  std::vector<ListedCandidate> listed;  // beside `candidates`
  // Per slot (beside `offsets`): 1 when the condition alone decides every
  // rule of the list (DecidedByCondition).
  std::vector<uint8_t> decided;
  // Per input byte: 1 + the index of its bucket's lists when the byte is
  // its bucket's key as the engine reads it (see FindSureRules), else 0.
  std::array<uint16_t, 256> of_byte{};

  const SecondByteIndex* ForKey(uint32_t key) const {
    if (key >= of_key.size() || of_key[key] == 0) return nullptr;
    return &indexes[of_key[key] - 1u];
  }
};

// Builds the lists of the narrow buckets with enough rules to be worth it,
// from the table's match candidates and buckets.
CandidateIndex BuildCandidateIndex(const PreparedTable& table);

// The records of the index's candidates (CandidateIndex::listed), from the
// table's match candidates and context filters.
std::vector<ListedCandidate> ListCandidates(const PreparedTable& table);

inline constexpr int32_t kNoSureRule = -1;
inline constexpr int32_t kNoRuleAtByte = -2;

// Per input byte: the match rule that fires at every position beginning
// with that byte, whatever the state and the bytes after it, or
// kNoSureRule. That rule has no condition and no context, its match column
// is that one byte, its output is fixed (engine/rule_output.h), and every
// candidate before it names another first byte. kNoRuleAtByte where no
// candidate can match at a position beginning with the byte: there the
// table's default treatment applies. (The table's context rules, its
// function library and other tables are the caller's concern.)
std::array<int32_t, 256> FindSureRules(const PreparedTable& table);

}  // namespace obc

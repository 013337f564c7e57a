// Context filters: for each rule's left and right context, the bytes that
// can stand next to the position where the context is read (the byte before
// it for a left context, the byte after the match for a right one), and
// whether the context can hold at the edge of the input. A context whose
// filter refuses the byte there cannot match, so the engine passes over its
// rule without trying it. A context that could match reading no byte gets
// no filter.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string_view>
#include <vector>

namespace obc {

struct PreparedTable;

struct ByteSet {
  std::array<uint64_t, 4> bits{};

  void Add(uint8_t b) { bits[b >> 6] |= uint64_t{1} << (b & 63); }
  bool Has(uint8_t b) const { return ((bits[b >> 6] >> (b & 63)) & 1) != 0; }
  auto operator<=>(const ByteSet&) const = default;
};

struct ContextFilter {
  std::array<uint64_t, 4> bytes{};
  bool edge = false;  // the context can hold at the start (left) or end (right)
  // A context that opens with a run (a list rule repeated as often as it
  // occurs, every alternative one byte): the run takes every byte of `run`
  // there, and what follows it must then allow the byte after the run, or
  // the edge when the run reaches it.
  bool has_run = false;
  ByteSet run;
  ByteSet after_run;
  bool after_run_edge = false;
  // The bytes on which the context surely holds where they stand next to
  // it: the context is list rules, and on such a byte all but the one read
  // last read nothing, and that one, read once, reads the byte alone.
  ByteSet exact;

  bool Allows(int byte) const {  // byte < 0: the edge of the input
    return byte < 0 ? edge : ((bytes[static_cast<unsigned>(byte) >> 6] >> (byte & 63)) & 1) != 0;
  }
  // Where the context opens with a run (has_run): whether the byte after
  // the run allows what follows it. `at` is where the context is read
  // from: forwards from it, or backwards from the byte before it.
  bool RunAllows(std::string_view input, std::size_t at, bool forward) const {
    if (forward) {
      while (at < input.size() && run.Has(static_cast<uint8_t>(input[at]))) ++at;
      return at < input.size() ? after_run.Has(static_cast<uint8_t>(input[at])) : after_run_edge;
    }
    while (at > 0 && run.Has(static_cast<uint8_t>(input[at - 1]))) --at;
    return at > 0 ? after_run.Has(static_cast<uint8_t>(input[at - 1])) : after_run_edge;
  }
};

struct ContextFilters {
  // Filter 0 lets every byte pass; the others are shared among the rules.
  std::vector<ContextFilter> filters;
  // Per match rule, its left and right context's filter.
  std::vector<uint16_t> left, right;
  // Per match rule whose match column is one literal string, how its
  // filters decide its contexts; where they do, the rule matches when that
  // string does. kDecided: each context is empty, or one byte of a set (a
  // one-byte string, or one occurrence of a list of one-byte alternatives)
  // and the filter's allowing the byte decides it. kLeftByByte and
  // kRightByByte: that context is decided where the byte next to it is in
  // its filter's `exact` set (the other contexts are decided always).
  static constexpr uint8_t kDecided = 1;
  static constexpr uint8_t kLeftByByte = 2;
  static constexpr uint8_t kRightByByte = 4;
  std::vector<uint8_t> decided;
};

// The filters of the table's match rules; empty where the table's fold or
// pattern elements leave a context's bytes unknown.
ContextFilters BuildContextFilters(const PreparedTable& table);

}  // namespace obc

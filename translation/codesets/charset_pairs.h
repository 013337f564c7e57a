// Mapping pairs: the published definition of every table code set, as lists
// of (code, Unicode value) closed by the pair (0, 0).
//
// The lists are generated at build time from data/cpNNNNN.txt by
// codeset_pairs_generator. For 8-bit code sets the code is a byte; for DBCS
// code sets it is a single byte or lead byte * 256 + trail byte, and the
// value kLeadByteMarker marks a lead byte.
#pragma once

#include <cstdint>
#include <span>

namespace obc::codesets {

struct CharsetPair {
  uint32_t code;
  uint32_t unicode;
};

inline constexpr uint32_t kLeadByteMarker = 0xFFFFFFFE;
inline constexpr uint32_t kInvalidByteMarker = 0xFFFFFFFF;

// The pairs of one code page, its closing (0, 0) pair included.
struct CodePagePairs {
  int32_t code_page;
  std::span<const CharsetPair> pairs;
};

// Every code page with a generated list, in the order of the data files.
std::span<const CodePagePairs> PublishedPairs();

// The pairs of `code_page` including the closing pair; empty when the code
// page has no list.
std::span<const CharsetPair> PairsOf(int32_t code_page);

// The pairs of one Windows 8-bit code page for a rule table's character maps,
// chosen by a Windows charset id or a code page number: 874/222, 1250/238,
// 1251/204, 1253/161, 1254/162, 1255/177, 1256/178, 1257/186, 1258/163, and
// code page 1252 for every other value. The span includes the closing (0, 0)
// pair, so its size is the count that the loader walks.
std::span<const CharsetPair> SelectCharsetPairs(int32_t charset_or_code_page);

}  // namespace obc::codesets

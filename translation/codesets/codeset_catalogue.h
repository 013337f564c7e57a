// The built-in catalogue of code sets: 70 entries and a closing all-zero
// entry, in the order in which codeset.dat stores them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "codesets/charset_pairs.h"

namespace obc::codesets {

// Kinds as stored in catalogue records.
enum class CodeSetKind : int32_t {
  kNone = 0,        // the closing entry only
  kEightBit = 1,    // tables: 256 x 16-bit to Unicode, 65536 x 8-bit from Unicode
  kDoubleByte = 2,  // tables: 65536 x 16-bit each way
  kUtf8 = 3,
  kUtf16Le = 4,
  kUtf16Be = 5,
  kUtf32Le = 6,
  kUtf32Be = 7,
  kAlias = 8,  // a Windows charset id standing for another entry
};

inline constexpr bool HasTables(CodeSetKind kind) {
  return kind == CodeSetKind::kEightBit || kind == CodeSetKind::kDoubleByte;
}

// Code set identifiers of the Unicode forms.
inline constexpr int32_t kUtf8Id = 65001;
inline constexpr int32_t kUtf16LeId = 65002;
inline constexpr int32_t kUtf16BeId = 65003;
inline constexpr int32_t kUtf32LeId = 65004;
inline constexpr int32_t kUtf32BeId = 65005;
inline constexpr int32_t kUtf16BmpId = 1200;

struct CatalogueEntry {
  std::string_view display_name;  // at most 35 bytes
  CodeSetKind kind;
  int32_t id;
  std::string_view identifier;  // at most 19 bytes
  bool full_range;              // covers Unicode beyond the Basic Multilingual Plane
  int32_t alias_target;         // kind kAlias only, else 0
  // The published pairs (closing pair included) of a table code set; empty
  // for the other kinds.
  std::span<const CharsetPair> pairs;
};

inline constexpr std::size_t kCatalogueSize = 71;  // the closing zero entry included

// All 71 entries; the last is all zero.
std::span<const CatalogueEntry> Catalogue();

// The first entry with identifier `id` (never the closing entry), or null.
const CatalogueEntry* FindCatalogueEntry(int32_t id);

// The entry whose identifier name is `identifier` (exact match), or null.
const CatalogueEntry* FindCatalogueEntryByName(std::string_view identifier);

}  // namespace obc::codesets

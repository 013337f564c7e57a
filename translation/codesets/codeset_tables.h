// A loaded code set: one block that holds a small header followed by the
// code set's lookup tables.
//
//   header   id, kind, full-range flag, to_unicode, from_unicode
//   kind 1   to_unicode: 256 x uint16     from_unicode: 65536 x uint8
//   kind 2   to_unicode: 65536 x uint16   from_unicode: 65536 x uint16
//   kinds 3-7  no tables; both references null
//
// The block comes from the library's heap, so a caller outside the library
// releases it with ObcFree. An entry of 0 in either table means "no mapping".
// In a DBCS to-Unicode table 0xFFFE marks a lead byte and 0xFFFF an invalid
// byte; a DBCS from-Unicode value of 256 or more is a double-byte code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "codesets/charset_pairs.h"
#include "codesets/codeset_catalogue.h"

namespace obc::codesets {

inline constexpr std::size_t kEightBitToUnicodeEntries = 256;
inline constexpr std::size_t kFromUnicodeEntries = 65536;
inline constexpr std::size_t kDoubleByteToUnicodeEntries = 65536;
inline constexpr uint16_t kDbcsLeadByte = 0xFFFE;
inline constexpr uint16_t kDbcsInvalidByte = 0xFFFF;

struct CodeSetTables {
  int32_t id;
  CodeSetKind kind;
  int32_t full_range;
  uint16_t* to_unicode;
  void* from_unicode;

  const uint8_t* from_unicode8() const { return static_cast<const uint8_t*>(from_unicode); }
  const uint16_t* from_unicode16() const { return static_cast<const uint16_t*>(from_unicode); }
  uint8_t* from_unicode8() { return static_cast<uint8_t*>(from_unicode); }
  uint16_t* from_unicode16() { return static_cast<uint16_t*>(from_unicode); }
};

// Releases a block of the library's heap.
struct LibraryFree {
  void operator()(void* block) const;
};
template <typename T>
using LibraryBlock = std::unique_ptr<T, LibraryFree>;
using CodeSetTablesPtr = LibraryBlock<CodeSetTables>;

// Number of entries of each table for `kind` (0 when the kind has none).
std::size_t ToUnicodeEntries(CodeSetKind kind);
// Bytes per from-Unicode entry: 1 for kind 1, 2 for kind 2, else 0.
std::size_t FromUnicodeEntrySize(CodeSetKind kind);

// A new block for a code set of `kind` (1 to 7) with zeroed tables; null when
// the kind is not loadable or memory is exhausted.
CodeSetTablesPtr NewCodeSetTables(int32_t id, CodeSetKind kind, bool full_range);

// Fills zeroed tables of `tables` from mapping pairs: entries 0 to 127 map to
// themselves, then every pair that fits the kind's tables is entered.
void FillTablesFromPairs(std::span<const CharsetPair> pairs, CodeSetTables* tables);

// The loaded form of a catalogue entry built from its pairs, without any
// file; an alias is not followed (null). Tests, the tool and the fuzz targets
// use it; the library proper loads from codeset.dat.
CodeSetTablesPtr BuildCodeSetTables(const CatalogueEntry& entry);

}  // namespace obc::codesets

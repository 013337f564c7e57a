// codeset.dat: the catalogue and the lookup tables of every table code set.
// All numbers are unsigned 32-bit little-endian; 16-bit table entries are
// little-endian too.
//
//   offset        size    field
//   0             4       magic 0x25E4F6A7 (readers ignore it)
//   4             4       version 0x100 (readers ignore it)
//   8             4       entry count N (71)
//   12            4       offset of the table area: 16 + 8N + 88N (6832)
//   16            8N      index: per entry its code set id and its record's offset
//   16 + 8N       88N     records, in catalogue order
//   6832          ...     tables, entry after entry in catalogue order:
//                         kind 1: 256 x 16-bit to Unicode, then 65536 x 8-bit from Unicode
//                         kind 2: 65536 x 16-bit to Unicode, then 65536 x 16-bit from Unicode
//                         other kinds: nothing
//
// A record (88 bytes):
//
//   0    36   display name, zero-terminated, zero-padded
//   36   4    kind
//   40   8    reserved, zero in the file
//   48   4    code set id
//   52   20   identifier name, zero-terminated, zero-padded
//   72   4    file offset of the to-Unicode table, 0 when the kind has none
//   76   4    file offset of the from-Unicode table, 0 when none
//   80   4    1 when the code set covers Unicode beyond the Basic Multilingual Plane
//   84   4    alias target id (kind 8), else 0
#pragma once

#include <cstddef>
#include <cstdint>

namespace obc::codesets::file {

inline constexpr uint32_t kMagic = 0x25E4F6A7;
inline constexpr uint32_t kVersion = 0x100;
inline constexpr std::size_t kHeaderSize = 16;
inline constexpr std::size_t kIndexEntrySize = 8;
inline constexpr std::size_t kRecordSize = 88;

// Offsets inside a record.
inline constexpr std::size_t kDisplayNameOffset = 0;
inline constexpr std::size_t kDisplayNameSize = 36;
inline constexpr std::size_t kKindOffset = 36;
inline constexpr std::size_t kReservedOffset = 40;
inline constexpr std::size_t kReservedSize = 8;
inline constexpr std::size_t kIdOffset = 48;
inline constexpr std::size_t kIdentifierOffset = 52;
inline constexpr std::size_t kIdentifierSize = 20;
inline constexpr std::size_t kToUnicodeOffset = 72;
inline constexpr std::size_t kFromUnicodeOffset = 76;
inline constexpr std::size_t kFullRangeOffset = 80;
inline constexpr std::size_t kAliasTargetOffset = 84;

// Offset of the table area for `entries` records.
constexpr std::size_t TableAreaOffset(std::size_t entries) {
  return kHeaderSize + entries * (kIndexEntrySize + kRecordSize);
}
static_assert(TableAreaOffset(71) == 6832);

}  // namespace obc::codesets::file

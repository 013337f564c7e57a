// The general converter between any two loaded code sets.
//
// Text goes from the source code set into a pivot in host order (UTF-16, or
// UTF-32 when either side is UTF-32 or both cover all of Unicode) and from
// there into the target. Characters that cannot be represented become the
// replacement byte, never an error; malformed input is replaced or dropped
// by fixed rules (see the decoders in codeset_converter.cc).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "codesets/codeset_tables.h"

namespace obc::codesets {

// A converted text in the library's heap.
struct ConvertedText {
  LibraryBlock<char> bytes;  // `size` bytes followed by four zero bytes
  std::size_t size = 0;      // bytes before the terminator

  std::string_view view() const { return {bytes.get(), size}; }
};

// Converts `text` from `source` to `target`. The text ends at its first zero
// code unit (of the source's width: 1, 2 or 4 bytes) or at the end of the
// view; a partial unit at the end is ignored. A leading byte-order mark is
// dropped and none is written. `replacement` stands for every character the
// target cannot represent (callers pass '?' or, to detect such characters,
// 1). Nothing only when memory is exhausted or a code set is unusable.
std::optional<ConvertedText> ConvertCodeSet(const CodeSetTables& source,
                                            const CodeSetTables& target, std::string_view text,
                                            unsigned char replacement);

// Bytes per code unit of a code set kind: 1, 2 or 4 (0 for an alias).
std::size_t CodeUnitSize(CodeSetKind kind);

// The text at `text` up to its first zero code unit of the width of `kind`
// (a zero-terminated text in that code set).
std::string_view ZeroTerminatedText(const char* text, CodeSetKind kind);

}  // namespace obc::codesets

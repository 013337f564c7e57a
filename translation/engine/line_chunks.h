// How the UTF-8 line conversion cuts a long line into pieces for the engine:
// at most 256 bytes each, ending before the last blank or control character
// (a byte below 33) among the next 256 bytes, which then starts the next
// piece; hard at 256 bytes when there is none.
#pragma once

#include <cstddef>
#include <string_view>

namespace obc {

inline constexpr std::size_t kChunkBytes = 256;

// The length of the piece at the start of `rest`. In UTF-8 text
// (`utf8_text`) a hard cut moves back to the start of a character, so that
// no character is split between two pieces.
std::size_t NextChunkLength(std::string_view rest, bool utf8_text);

}  // namespace obc

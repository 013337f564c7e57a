#include "engine/line_chunks.h"

namespace obc {

std::size_t NextChunkLength(std::string_view rest, bool utf8_text) {
  if (rest.size() <= kChunkBytes) return rest.size();
  // Offsets 1 ... 256: offset 256 is the byte just after a full piece.
  for (std::size_t k = kChunkBytes; k >= 1; --k) {
    if (static_cast<unsigned char>(rest[k]) < 33) return k;
  }
  std::size_t cut = kChunkBytes;
  if (utf8_text) {
    // Back to a lead byte, at most three continuation bytes away.
    while (cut > kChunkBytes - 3 && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80) {
      --cut;
    }
  }
  return cut;
}

}  // namespace obc

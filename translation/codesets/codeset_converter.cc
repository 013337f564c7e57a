// Conversion runs in three steps over flat arrays: find the text's end, decode
// it into the pivot, encode the pivot into one output block. Every step is a
// direct table index or a few comparisons per unit; nothing is allocated per
// character (one pivot and one output block per call).
#include "codesets/codeset_converter.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "obc64/obc64.h"

namespace obc::codesets {
namespace {

constexpr std::size_t kTerminatorSize = 4;

bool IsUtf16(CodeSetKind k) { return k == CodeSetKind::kUtf16Le || k == CodeSetKind::kUtf16Be; }
bool IsUtf32(CodeSetKind k) { return k == CodeSetKind::kUtf32Le || k == CodeSetKind::kUtf32Be; }
bool IsHighSurrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsSurrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

uint16_t Load16(const unsigned char* p, bool big_endian) {
  return big_endian ? static_cast<uint16_t>((p[0] << 8) | p[1])
                    : static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Load32(const unsigned char* p, bool big_endian) {
  if (big_endian) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  }
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
void Store16(unsigned char* p, uint32_t v, bool big_endian) {
  const auto hi = static_cast<unsigned char>(v >> 8);
  const auto lo = static_cast<unsigned char>(v);
  p[0] = big_endian ? hi : lo;
  p[1] = big_endian ? lo : hi;
}
void Store32(unsigned char* p, uint32_t v, bool big_endian) {
  for (int i = 0; i < 4; ++i) {
    const int shift = big_endian ? 24 - 8 * i : 8 * i;
    p[i] = static_cast<unsigned char>(v >> shift);
  }
}

// Number of whole units before the first zero unit.
std::size_t CountUnits(const unsigned char* p, std::size_t bytes, std::size_t width) {
  if (width == 1) {
    const void* zero = std::memchr(p, 0, bytes);
    return zero == nullptr ? bytes : static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - p);
  }
  const std::size_t units = bytes / width;
  for (std::size_t i = 0; i < units; ++i) {
    const unsigned char* u = p + i * width;
    if (width == 2 ? (u[0] | u[1]) == 0 : (u[0] | u[1] | u[2] | u[3]) == 0) return i;
  }
  return units;
}

// Bytes of a leading byte-order mark for the source kind, or 0.
std::size_t ByteOrderMarkSize(CodeSetKind kind, const unsigned char* p, std::size_t bytes) {
  if (kind == CodeSetKind::kUtf8) {
    return bytes >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF ? 3 : 0;
  }
  if (IsUtf16(kind)) {
    return bytes >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF)) ? 2
                                                                                            : 0;
  }
  if (IsUtf32(kind) && bytes >= 4) {
    const bool le_mark = p[0] == 0xFF && p[1] == 0xFE && p[2] == 0 && p[3] == 0;
    const bool be_mark = p[0] == 0 && p[1] == 0 && p[2] == 0xFE && p[3] == 0xFF;
    return le_mark || be_mark ? 4 : 0;
  }
  return 0;
}

// One output block of the library's heap: `capacity` bytes plus room for the
// terminator, shrunk to what was written when much less was needed.
class OutputBlock {
 public:
  bool Allocate(std::size_t capacity) {
    if (capacity > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()) -
                       kTerminatorSize) {
      return false;
    }
    capacity_ = capacity;
    block_.reset(static_cast<char*>(ObcMalloc(static_cast<int32_t>(capacity + kTerminatorSize))));
    return block_ != nullptr;
  }
  unsigned char* data() { return reinterpret_cast<unsigned char*>(block_.get()); }

  ConvertedText Finish(std::size_t size) {
    std::memset(data() + size, 0, kTerminatorSize);
    if (capacity_ - size > 4096 && capacity_ / 2 > size) {
      // Only large slack is worth a copy; a failed shrink keeps the block.
      void* smaller = ObcRealloc(block_.get(), static_cast<int32_t>(size + kTerminatorSize));
      if (smaller != nullptr) {
        (void)block_.release();
        block_.reset(static_cast<char*>(smaller));
      }
    }
    return ConvertedText{std::move(block_), size};
  }

 private:
  LibraryBlock<char> block_;
  std::size_t capacity_ = 0;
};

std::optional<ConvertedText> CopyBytes(const unsigned char* p, std::size_t bytes) {
  OutputBlock out;
  if (!out.Allocate(bytes)) return std::nullopt;
  if (bytes > 0) std::memcpy(out.data(), p, bytes);
  return out.Finish(bytes);
}

std::optional<ConvertedText> SwapUnits(const unsigned char* p, std::size_t units,
                                       std::size_t width) {
  OutputBlock out;
  if (!out.Allocate(units * width)) return std::nullopt;
  unsigned char* o = out.data();
  for (std::size_t i = 0; i < units; ++i) {
    for (std::size_t k = 0; k < width; ++k) o[i * width + k] = p[i * width + width - 1 - k];
  }
  return out.Finish(units * width);
}

// ---- Decoders: source units into the pivot. Each returns the pivot length.

template <typename Unit>
std::size_t DecodeEightBit(const CodeSetTables& cs, const unsigned char* s, std::size_t n,
                           Unit replacement, Unit* out) {
  // The table with the replacement already entered keeps the loop branch-free.
  Unit table[256];
  for (std::size_t b = 0; b < 256; ++b) {
    const uint16_t v = cs.to_unicode[b];
    table[b] = v != 0 ? static_cast<Unit>(v) : replacement;
  }
  for (std::size_t i = 0; i < n; ++i) out[i] = table[s[i]];
  return n;
}

template <typename Unit>
std::size_t DecodeDoubleByte(const CodeSetTables& cs, const unsigned char* s, std::size_t n,
                             Unit replacement, Unit* out) {
  const uint16_t* to = cs.to_unicode;
  Unit* o = out;
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = s[i++];
    uint16_t v = to[b];
    if (v == kDbcsLeadByte) {
      v = i < n ? to[(std::size_t{b} << 8) | s[i++]] : 0;
    } else if (v == kDbcsInvalidByte) {
      v = 0;
    }
    *o++ = v != 0 ? static_cast<Unit>(v) : replacement;
  }
  return static_cast<std::size_t>(o - out);
}

// UTF-8 with sequences of up to 3 bytes (UTF-16 pivot) or 6 bytes (UTF-32).
template <typename Unit, int kMaxLength>
std::size_t DecodeUtf8(const unsigned char* s, std::size_t n, Unit replacement, Unit* out) {
  constexpr bool kWide = kMaxLength > 3;
  Unit* o = out;
  std::size_t i = 0;
  uint32_t need = 0;   // continuation bytes still expected by an open sequence
  uint32_t skip = 0;   // continuation bytes still to be skipped
  uint32_t value = 0;
  unsigned char lead = 0;
  bool second = false;  // the next continuation byte is the sequence's second byte
  while (i < n) {
    if ((need | skip) == 0) {
      while (i + 8 <= n) {
        uint64_t word;
        std::memcpy(&word, s + i, 8);
        if ((word & 0x8080808080808080ull) != 0) break;
        for (int k = 0; k < 8; ++k) o[k] = s[i + static_cast<std::size_t>(k)];
        o += 8;
        i += 8;
      }
      if (i >= n) break;
    }
    const unsigned char b = s[i++];
    if (b < 0x80) {
      if ((need | skip) != 0) {
        *o++ = replacement;
        need = skip = 0;
      }
      *o++ = b;
    } else if (b < 0xC0) {
      if (skip != 0) {
        --skip;
        continue;
      }
      if (need == 0) {
        *o++ = replacement;
        continue;
      }
      if (second) {
        second = false;
        const bool overlong = (lead == 0xE0 && b < 0xA0) ||
                              (kWide && ((lead == 0xF0 && b < 0x90) || (lead == 0xF8 && b < 0x88) ||
                                         (lead == 0xFC && b < 0x84)));
        if (overlong) {
          *o++ = replacement;
          skip = need - 1;
          need = 0;
          continue;
        }
      }
      value = (value << 6) | (b & 0x3Fu);
      if (--need == 0) *o++ = static_cast<Unit>(value);
    } else {
      if (need != 0) {
        *o++ = replacement;  // the unfinished sequence
        need = 0;
      }
      skip = 0;
      if (b <= 0xC1) {  // would only start overlong two-byte forms
        *o++ = replacement;
        skip = 1;
        continue;
      }
      int length;
      uint32_t bits;
      if (b < 0xE0) {
        length = 2, bits = b & 0x1Fu;
      } else if (b < 0xF0) {
        length = 3, bits = b & 0x0Fu;
      } else if (b < 0xF8) {
        length = 4, bits = b & 0x07u;
      } else if (b < 0xFC) {
        length = 5, bits = b & 0x03u;
      } else if (b < 0xFE) {
        length = 6, bits = b & 0x01u;
      } else {
        length = b == 0xFE ? 7 : 8, bits = 0;
      }
      if (length > kMaxLength) {
        *o++ = replacement;
        skip = static_cast<uint32_t>(length - 1);
        continue;
      }
      need = static_cast<uint32_t>(length - 1);
      value = bits;
      lead = b;
      second = true;
    }
  }
  return static_cast<std::size_t>(o - out);
}

std::size_t DecodeUtf16ToUtf16(const unsigned char* s, std::size_t n, bool big_endian,
                               char16_t replacement, char16_t* out) {
  for (std::size_t i = 0; i < n; ++i) {
    const uint16_t u = Load16(s + 2 * i, big_endian);
    out[i] = IsSurrogate(u) ? replacement : static_cast<char16_t>(u);
  }
  return n;
}

std::size_t DecodeUtf16ToUtf32(const unsigned char* s, std::size_t n, bool big_endian,
                               char32_t replacement, char32_t* out) {
  char32_t* o = out;
  std::size_t i = 0;
  while (i < n) {
    const uint32_t u = Load16(s + 2 * i, big_endian);
    ++i;
    if (IsHighSurrogate(u)) {
      if (i < n) {
        const uint32_t next = Load16(s + 2 * i, big_endian);
        if (IsLowSurrogate(next)) {
          *o++ = static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00));
          ++i;
        } else if (IsHighSurrogate(next)) {
          *o++ = replacement;
        }
        // A high surrogate before any other character is dropped.
      }
    } else if (IsLowSurrogate(u)) {
      *o++ = replacement;
    } else {
      *o++ = static_cast<char32_t>(u);
    }
  }
  return static_cast<std::size_t>(o - out);
}

std::size_t DecodeUtf32(const unsigned char* s, std::size_t n, bool big_endian, char32_t* out) {
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char32_t>(Load32(s + 4 * i, big_endian));
  return n;
}

// Pivot units needed at most for `n` source units.
std::size_t PivotCapacity(CodeSetKind kind, std::size_t n) {
  // A UTF-8 byte yields at most two units (a replacement for what came
  // before, then its own).
  return kind == CodeSetKind::kUtf8 ? 2 * n : n;
}

template <typename Unit>
std::size_t Decode(const CodeSetTables& cs, const unsigned char* s, std::size_t n,
                   Unit replacement, Unit* out) {
  constexpr bool kWide = sizeof(Unit) == 4;
  switch (cs.kind) {
    case CodeSetKind::kEightBit:
      return DecodeEightBit(cs, s, n, replacement, out);
    case CodeSetKind::kDoubleByte:
      return DecodeDoubleByte(cs, s, n, replacement, out);
    case CodeSetKind::kUtf8:
      return DecodeUtf8<Unit, kWide ? 6 : 3>(s, n, replacement, out);
    case CodeSetKind::kUtf16Le:
    case CodeSetKind::kUtf16Be:
      if constexpr (kWide) {
        return DecodeUtf16ToUtf32(s, n, cs.kind == CodeSetKind::kUtf16Be, replacement, out);
      } else {
        return DecodeUtf16ToUtf16(s, n, cs.kind == CodeSetKind::kUtf16Be, replacement, out);
      }
    case CodeSetKind::kUtf32Le:
    case CodeSetKind::kUtf32Be:
      if constexpr (kWide) {
        return DecodeUtf32(s, n, cs.kind == CodeSetKind::kUtf32Be, out);
      } else {
        return 0;  // a UTF-32 source always has a UTF-32 pivot
      }
    default:
      return 0;
  }
}

// ---- Encoders: the pivot into one output block.

template <typename Unit>
std::optional<ConvertedText> EncodeEightBit(const CodeSetTables& cs, const Unit* p,
                                            std::size_t n, unsigned char replacement) {
  // Every pivot unit gives exactly one byte, so the count is n.
  OutputBlock out;
  if (!out.Allocate(n)) return std::nullopt;
  const uint8_t* from = cs.from_unicode8();
  unsigned char* o = out.data();
  if constexpr (sizeof(Unit) == 2) {
    for (std::size_t i = 0; i < n; ++i) {
      uint32_t c = p[i];
      if (c == 27) {
        // ESC keeps the next character as close to itself as the target allows.
        o[i] = 27;
        if (++i == n) break;
        c = p[i];
        const uint8_t v = from[c];
        o[i] = v != 0 ? v : (c < 256 ? static_cast<unsigned char>(c) : replacement);
        continue;
      }
      const uint8_t v = from[c];
      o[i] = v != 0 ? v : replacement;
    }
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      const uint32_t c = p[i];
      const uint8_t v = c < 65536 ? from[c] : 0;
      o[i] = v != 0 ? v : replacement;
    }
  }
  return out.Finish(n);
}

template <typename Unit>
uint16_t DoubleByteCode(const uint16_t* from, Unit c) {
  if constexpr (sizeof(Unit) == 4) {
    if (c >= 65536 || IsSurrogate(c)) return 0;
  }
  return from[c];
}

template <typename Unit>
std::optional<ConvertedText> EncodeDoubleByte(const CodeSetTables& cs, const Unit* p,
                                              std::size_t n, unsigned char replacement) {
  const uint16_t* from = cs.from_unicode16();
  std::size_t size = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const uint16_t v = DoubleByteCode(from, p[i]);
    size += (v >= 256 && (v & 0xFF) != 0) ? 2 : 1;
  }
  OutputBlock out;
  if (!out.Allocate(size)) return std::nullopt;
  unsigned char* o = out.data();
  for (std::size_t i = 0; i < n; ++i) {
    const uint16_t v = DoubleByteCode(from, p[i]);
    const auto low = static_cast<unsigned char>(v & 0xFF);
    if (v >= 256 && low != 0) {
      *o++ = static_cast<unsigned char>(v >> 8);
      *o++ = low;
    } else {
      *o++ = low != 0 ? low : replacement;
    }
  }
  return out.Finish(size);
}

template <typename Unit>
std::optional<ConvertedText> EncodeUtf8(const Unit* p, std::size_t n, unsigned char replacement) {
  constexpr bool kWide = sizeof(Unit) == 4;
  OutputBlock out;
  if (n > std::numeric_limits<std::size_t>::max() / 8 || !out.Allocate(n * (kWide ? 6 : 3))) {
    return std::nullopt;
  }
  unsigned char* const start = out.data();
  unsigned char* o = start;
  std::size_t i = 0;
  while (i < n) {
    // Runs of ASCII, four units at a time.
    while (i + 4 <= n && (p[i] | p[i + 1] | p[i + 2] | p[i + 3]) < 0x80) {
      o[0] = static_cast<unsigned char>(p[i]);
      o[1] = static_cast<unsigned char>(p[i + 1]);
      o[2] = static_cast<unsigned char>(p[i + 2]);
      o[3] = static_cast<unsigned char>(p[i + 3]);
      o += 4;
      i += 4;
    }
    if (i >= n) break;
    const uint32_t c = p[i++];
    if (c < 0x80) {
      *o++ = static_cast<unsigned char>(c);
    } else if (c < 0x800) {
      *o++ = static_cast<unsigned char>(0xC0 | (c >> 6));
      *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else if (IsHighSurrogate(c)) {
      *o++ = replacement;
    } else if (IsLowSurrogate(c)) {
      // nothing: its high surrogate already stood for the pair
    } else if (c <= 0xFFFF) {
      *o++ = static_cast<unsigned char>(0xE0 | (c >> 12));
      *o++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else if (c <= 0x1FFFFF) {
      *o++ = static_cast<unsigned char>(0xF0 | (c >> 18));
      *o++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else if (c <= 0x3FFFFFF) {
      *o++ = static_cast<unsigned char>(0xF8 | (c >> 24));
      *o++ = static_cast<unsigned char>(0x80 | ((c >> 18) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else if (c <= 0x7FFFFFFF) {
      *o++ = static_cast<unsigned char>(0xFC | (c >> 30));
      *o++ = static_cast<unsigned char>(0x80 | ((c >> 24) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | ((c >> 18) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
    // Larger values have no UTF-8 form and are left out.
  }
  return out.Finish(static_cast<std::size_t>(o - start));
}

template <typename Unit>
std::optional<ConvertedText> EncodeUtf16(const Unit* p, std::size_t n, bool big_endian,
                                         unsigned char replacement) {
  constexpr bool kWide = sizeof(Unit) == 4;
  OutputBlock out;
  if (!out.Allocate(n * (kWide ? 4 : 2))) return std::nullopt;
  unsigned char* const start = out.data();
  unsigned char* o = start;
  for (std::size_t i = 0; i < n; ++i) {
    const uint32_t c = p[i];
    if (IsSurrogate(c) || c > 0x10FFFF) {
      Store16(o, replacement, big_endian);
      o += 2;
    } else if (c >= 0x10000) {
      Store16(o, 0xD800 + ((c - 0x10000) >> 10), big_endian);
      Store16(o + 2, 0xDC00 + ((c - 0x10000) & 0x3FF), big_endian);
      o += 4;
    } else {
      Store16(o, c, big_endian);
      o += 2;
    }
  }
  return out.Finish(static_cast<std::size_t>(o - start));
}

std::optional<ConvertedText> EncodeUtf32(const char32_t* p, std::size_t n, bool big_endian) {
  OutputBlock out;
  if (n > std::numeric_limits<std::size_t>::max() / 4 || !out.Allocate(n * 4)) return std::nullopt;
  unsigned char* o = out.data();
  for (std::size_t i = 0; i < n; ++i) Store32(o + 4 * i, p[i], big_endian);
  return out.Finish(n * 4);
}

template <typename Unit>
std::optional<ConvertedText> Encode(const CodeSetTables& cs, const Unit* p, std::size_t n,
                                    unsigned char replacement) {
  switch (cs.kind) {
    case CodeSetKind::kEightBit:
      return EncodeEightBit(cs, p, n, replacement);
    case CodeSetKind::kDoubleByte:
      return EncodeDoubleByte(cs, p, n, replacement);
    case CodeSetKind::kUtf8:
      return EncodeUtf8(p, n, replacement);
    case CodeSetKind::kUtf16Le:
    case CodeSetKind::kUtf16Be:
      return EncodeUtf16(p, n, cs.kind == CodeSetKind::kUtf16Be, replacement);
    case CodeSetKind::kUtf32Le:
    case CodeSetKind::kUtf32Be:
      if constexpr (sizeof(Unit) == 4) {
        return EncodeUtf32(p, n, cs.kind == CodeSetKind::kUtf32Be);
      } else {
        return std::nullopt;  // a UTF-32 target always has a UTF-32 pivot
      }
    default:
      return std::nullopt;
  }
}

template <typename Unit>
std::optional<ConvertedText> ConvertThroughPivot(const CodeSetTables& source,
                                                 const CodeSetTables& target,
                                                 const unsigned char* s, std::size_t n,
                                                 unsigned char replacement) {
  const std::size_t capacity = PivotCapacity(source.kind, n);
  std::unique_ptr<Unit[]> pivot(new (std::nothrow) Unit[capacity == 0 ? 1 : capacity]);
  if (pivot == nullptr) return std::nullopt;
  const std::size_t length = Decode<Unit>(source, s, n, static_cast<Unit>(replacement), pivot.get());
  return Encode<Unit>(target, pivot.get(), length, replacement);
}

bool Usable(const CodeSetTables& cs) {
  const auto k = static_cast<int32_t>(cs.kind);
  if (k < 1 || k > 7) return false;
  return !HasTables(cs.kind) || (cs.to_unicode != nullptr && cs.from_unicode != nullptr);
}

}  // namespace

std::size_t CodeUnitSize(CodeSetKind kind) {
  if (IsUtf16(kind)) return 2;
  if (IsUtf32(kind)) return 4;
  if (kind == CodeSetKind::kAlias || kind == CodeSetKind::kNone) return 0;
  return 1;
}

std::string_view ZeroTerminatedText(const char* text, CodeSetKind kind) {
  const std::size_t width = CodeUnitSize(kind);
  if (text == nullptr) return {};
  if (width <= 1) return text;
  std::size_t bytes = 0;
  while (true) {
    bool zero = true;
    for (std::size_t k = 0; k < width; ++k) zero = zero && text[bytes + k] == 0;
    if (zero) return {text, bytes};
    bytes += width;
  }
}

std::optional<ConvertedText> ConvertCodeSet(const CodeSetTables& source,
                                            const CodeSetTables& target, std::string_view text,
                                            unsigned char replacement) {
  if (!Usable(source) || !Usable(target)) return std::nullopt;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t bytes = text.size();
  const std::size_t bom = ByteOrderMarkSize(source.kind, s, bytes);
  s += bom;
  bytes -= bom;
  const std::size_t width = CodeUnitSize(source.kind);
  const std::size_t n = CountUnits(s, bytes, width);

  if (source.id == target.id) return CopyBytes(s, n * width);
  // Between the UTF-16 forms, and between the UTF-32 forms, units are copied
  // as they are or with their bytes swapped.
  if ((IsUtf16(source.kind) && IsUtf16(target.kind)) ||
      (IsUtf32(source.kind) && IsUtf32(target.kind))) {
    if (source.kind == target.kind) return CopyBytes(s, n * width);
    return SwapUnits(s, n, width);
  }

  const bool wide = IsUtf32(source.kind) || IsUtf32(target.kind) ||
                    (source.full_range != 0 && target.full_range != 0);
  if (wide) return ConvertThroughPivot<char32_t>(source, target, s, n, replacement);
  return ConvertThroughPivot<char16_t>(source, target, s, n, replacement);
}

}  // namespace obc::codesets

// The one encoding module for the suite's binary files: every integer of a
// rule table, of codeset.dat and of every other file goes through here.
//
// All integers in our files are little-endian. Readers carry their limit with
// them: a read past the limit fails instead of touching memory outside the
// buffer, so a damaged file can never make a reader leave its bytes.
//
// This platform is little-endian only; the functions below are still written
// byte by byte, so they are correct on any host and cost the same as a load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace obc::le {

inline uint16_t Get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Get32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void Put16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
inline void Put32(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}

// A read-only window on bytes. Every access is checked against the size; a
// failed access returns false (or an empty value) and leaves outputs as zero.
class ByteView {
 public:
  ByteView() = default;
  ByteView(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  explicit ByteView(std::string_view bytes)
      : data_(reinterpret_cast<const unsigned char*>(bytes.data())), size_(bytes.size()) {}

  const unsigned char* data() const { return data_; }
  std::size_t size() const { return size_; }

  // True when [offset, offset + length) lies inside the view (no overflow).
  bool Contains(std::size_t offset, std::size_t length) const {
    return offset <= size_ && length <= size_ - offset;
  }

  bool Read16(std::size_t offset, uint16_t* out) const {
    *out = 0;
    if (!Contains(offset, 2)) return false;
    *out = Get16(data_ + offset);
    return true;
  }
  bool Read32(std::size_t offset, uint32_t* out) const {
    *out = 0;
    if (!Contains(offset, 4)) return false;
    *out = Get32(data_ + offset);
    return true;
  }
  bool ReadI32(std::size_t offset, int32_t* out) const {
    uint32_t u = 0;
    const bool ok = Read32(offset, &u);
    *out = static_cast<int32_t>(u);
    return ok;
  }

  // The bytes [offset, offset + length), or an empty view when out of range.
  ByteView Sub(std::size_t offset, std::size_t length) const {
    if (!Contains(offset, length)) return {};
    return {data_ + offset, length};
  }

  // The zero-terminated string starting at `offset` whose terminator lies
  // inside the view; false when there is none.
  bool ReadCString(std::size_t offset, std::string_view* out) const {
    *out = {};
    if (offset >= size_) return false;
    const unsigned char* start = data_ + offset;
    for (std::size_t i = 0; i < size_ - offset; ++i) {
      if (start[i] == 0) {
        *out = std::string_view(reinterpret_cast<const char*>(start), i);
        return true;
      }
    }
    return false;
  }

  std::string_view AsString() const { return {reinterpret_cast<const char*>(data_), size_}; }

 private:
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
};

// Appends little-endian integers and bytes to a growing buffer, and patches
// words already written (header fields filled in last).
class ByteWriter {
 public:
  std::size_t size() const { return bytes_.size(); }
  const std::string& bytes() const { return bytes_; }
  std::string Release() { return std::move(bytes_); }

  void Append16(uint16_t v) {
    unsigned char b[2];
    Put16(b, v);
    bytes_.append(reinterpret_cast<const char*>(b), 2);
  }
  void Append32(uint32_t v) {
    unsigned char b[4];
    Put32(b, v);
    bytes_.append(reinterpret_cast<const char*>(b), 4);
  }
  void AppendI32(int32_t v) { Append32(static_cast<uint32_t>(v)); }
  void AppendBytes(std::string_view b) { bytes_.append(b); }
  void AppendZeros(std::size_t n) { bytes_.append(n, '\0'); }
  // Zero bytes up to the next multiple of `alignment`.
  void PadTo(std::size_t alignment) {
    const std::size_t rest = bytes_.size() % alignment;
    if (rest != 0) AppendZeros(alignment - rest);
  }

  // REQUIRES: offset + 4 <= size()
  void Patch32(std::size_t offset, uint32_t v) {
    Put32(reinterpret_cast<unsigned char*>(bytes_.data()) + offset, v);
  }

 private:
  std::string bytes_;
};

}  // namespace obc::le

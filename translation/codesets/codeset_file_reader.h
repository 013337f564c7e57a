// Reading codeset.dat: finding a code set's record and loading its tables.
//
// Everything read from the file is checked before use: counts and offsets
// must lie inside the file, and kinds must be known ones. A damaged file
// gives nothing, never an access outside what was read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/little_endian.h"
#include "codesets/codeset_catalogue.h"
#include "codesets/codeset_tables.h"

namespace obc::codesets {

// Random access to the bytes of a codeset.dat.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint64_t size() const = 0;
  // Reads exactly `n` bytes at `offset`; false when they are not all there.
  virtual bool ReadAt(uint64_t offset, std::size_t n, unsigned char* out) = 0;
};

// A file opened for reading.
class FileByteSource final : public ByteSource {
 public:
  // Nothing when the file cannot be opened.
  static std::unique_ptr<FileByteSource> Open(std::string_view path);
  ~FileByteSource() override;
  uint64_t size() const override { return size_; }
  bool ReadAt(uint64_t offset, std::size_t n, unsigned char* out) override;

 private:
  FileByteSource(std::FILE* file, uint64_t size) : file_(file), size_(size) {}
  std::FILE* file_;
  uint64_t size_;
};

// Bytes in memory (a file image); the bytes must outlive the source.
class MemoryByteSource final : public ByteSource {
 public:
  explicit MemoryByteSource(le::ByteView bytes) : bytes_(bytes) {}
  uint64_t size() const override { return bytes_.size(); }
  bool ReadAt(uint64_t offset, std::size_t n, unsigned char* out) override;

 private:
  le::ByteView bytes_;
};

// A record as read from the file.
struct CodeSetRecord {
  std::string display_name;
  int32_t kind = 0;
  int32_t id = 0;
  std::string identifier;
  uint32_t to_unicode_offset = 0;
  uint32_t from_unicode_offset = 0;
  int32_t full_range = 0;
  int32_t alias_target = 0;
};

// The record of the first index entry with identifier `id`; nothing when the
// header, the index or the record cannot be read or `id` is not indexed.
std::optional<CodeSetRecord> FindCodeSetRecord(ByteSource& source, int32_t id);

// Every record the index names, in index order; nothing when the header or
// the index cannot be read. Records that cannot be read are left out.
std::optional<std::vector<CodeSetRecord>> ReadCodeSetRecords(ByteSource& source);

// The code set `id` with its tables; an alias is followed once. Null when
// the entry is missing or damaged, an alias leads to another alias, or memory
// is exhausted.
CodeSetTablesPtr LoadCodeSetFrom(ByteSource& source, int32_t id);

// Makes sure that the codeset.dat at `path` can serve code set `id`. A file
// that cannot be opened or has no readable header is written anew first.
bool CheckCodeSetFile(std::string_view path, int32_t id);

// LoadCodeSetFrom on the file at `path` (never writes it).
CodeSetTablesPtr LoadCodeSet(std::string_view path, int32_t id);

}  // namespace obc::codesets

#include "codesets/codeset_file_reader.h"

#include <cstring>
#include <vector>

#include "codesets/codeset_file_format.h"
#include "codesets/codeset_file_writer.h"

namespace obc::codesets {
namespace {

std::string FixedName(le::ByteView record, std::size_t offset, std::size_t size) {
  const std::string_view field = record.Sub(offset, size).AsString();
  return std::string(field.substr(0, field.find('\0')));
}

std::optional<CodeSetRecord> ReadRecordAt(ByteSource& source, uint64_t offset) {
  unsigned char bytes[file::kRecordSize];
  if (!source.ReadAt(offset, sizeof bytes, bytes)) return std::nullopt;
  const le::ByteView r(bytes, sizeof bytes);
  CodeSetRecord record;
  uint32_t to = 0, from = 0;
  record.display_name = FixedName(r, file::kDisplayNameOffset, file::kDisplayNameSize);
  record.identifier = FixedName(r, file::kIdentifierOffset, file::kIdentifierSize);
  r.ReadI32(file::kKindOffset, &record.kind);
  r.ReadI32(file::kIdOffset, &record.id);
  r.Read32(file::kToUnicodeOffset, &to);
  r.Read32(file::kFromUnicodeOffset, &from);
  r.ReadI32(file::kFullRangeOffset, &record.full_range);
  r.ReadI32(file::kAliasTargetOffset, &record.alias_target);
  record.to_unicode_offset = to;
  record.from_unicode_offset = from;
  return record;
}

// The index as (id, record offset) pairs; nothing when header or index are
// not all there.
std::optional<std::vector<std::pair<int32_t, uint32_t>>> ReadIndex(ByteSource& source) {
  unsigned char header[file::kHeaderSize];
  if (!source.ReadAt(0, sizeof header, header)) return std::nullopt;
  const uint32_t count = le::Get32(header + 8);
  const uint64_t index_bytes = uint64_t{count} * file::kIndexEntrySize;
  if (index_bytes > source.size() - file::kHeaderSize) return std::nullopt;
  std::vector<unsigned char> bytes(static_cast<std::size_t>(index_bytes));
  if (!source.ReadAt(file::kHeaderSize, bytes.size(), bytes.data())) return std::nullopt;
  const le::ByteView index(bytes.data(), bytes.size());
  std::vector<std::pair<int32_t, uint32_t>> entries(count);
  for (uint32_t i = 0; i < count; ++i) {
    index.ReadI32(std::size_t{i} * file::kIndexEntrySize, &entries[i].first);
    index.Read32(std::size_t{i} * file::kIndexEntrySize + 4, &entries[i].second);
  }
  return entries;
}

// Reads `entries` little-endian 16-bit values at `offset` into `out`.
bool ReadTable16(ByteSource& source, uint64_t offset, std::size_t entries, uint16_t* out) {
  std::vector<unsigned char> bytes(entries * 2);
  if (!source.ReadAt(offset, bytes.size(), bytes.data())) return false;
  for (std::size_t i = 0; i < entries; ++i) out[i] = le::Get16(bytes.data() + 2 * i);
  return true;
}

// Reads `entries` 8-bit values at `offset` into `out`.
bool ReadTable8(ByteSource& source, uint64_t offset, std::size_t entries, uint8_t* out) {
  std::vector<unsigned char> bytes(entries);
  if (!source.ReadAt(offset, bytes.size(), bytes.data())) return false;
  const le::ByteView table = le::ByteView(bytes.data(), bytes.size()).Sub(0, entries);
  if (table.size() != entries) return false;
  std::memcpy(out, table.data(), entries);
  return true;
}

CodeSetTablesPtr LoadRecordTables(ByteSource& source, const CodeSetRecord& record) {
  if (record.kind < 1 || record.kind > 7) return nullptr;
  const auto kind = static_cast<CodeSetKind>(record.kind);
  CodeSetTablesPtr tables = NewCodeSetTables(record.id, kind, record.full_range != 0);
  if (tables == nullptr) return nullptr;
  if (kind == CodeSetKind::kEightBit) {
    if (!ReadTable16(source, record.to_unicode_offset, kEightBitToUnicodeEntries,
                     tables->to_unicode) ||
        !ReadTable8(source, record.from_unicode_offset, kFromUnicodeEntries,
                    tables->from_unicode8())) {
      return nullptr;
    }
  } else if (kind == CodeSetKind::kDoubleByte) {
    if (!ReadTable16(source, record.to_unicode_offset, kDoubleByteToUnicodeEntries,
                     tables->to_unicode) ||
        !ReadTable16(source, record.from_unicode_offset, kFromUnicodeEntries,
                     tables->from_unicode16())) {
      return nullptr;
    }
  }
  return tables;
}

}  // namespace

std::unique_ptr<FileByteSource> FileByteSource::Open(std::string_view path) {
  std::FILE* f = std::fopen(std::string(path).c_str(), "rb");
  if (f == nullptr) return nullptr;
  off_t size = -1;
  if (fseeko(f, 0, SEEK_END) == 0) size = ftello(f);
  if (size < 0) {
    std::fclose(f);
    return nullptr;
  }
  return std::unique_ptr<FileByteSource>(new FileByteSource(f, static_cast<uint64_t>(size)));
}

FileByteSource::~FileByteSource() { std::fclose(file_); }

bool FileByteSource::ReadAt(uint64_t offset, std::size_t n, unsigned char* out) {
  if (offset > size_ || n > size_ - offset) return false;
  if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  return std::fread(out, 1, n, file_) == n;
}

bool MemoryByteSource::ReadAt(uint64_t offset, std::size_t n, unsigned char* out) {
  if (offset > bytes_.size() || !bytes_.Contains(static_cast<std::size_t>(offset), n)) {
    return false;
  }
  if (n > 0) std::memcpy(out, bytes_.data() + offset, n);
  return true;
}

std::optional<CodeSetRecord> FindCodeSetRecord(ByteSource& source, int32_t id) {
  const auto index = ReadIndex(source);
  if (!index) return std::nullopt;
  for (const auto& [entry_id, offset] : *index) {
    if (entry_id == id) return ReadRecordAt(source, offset);
  }
  return std::nullopt;
}

std::optional<std::vector<CodeSetRecord>> ReadCodeSetRecords(ByteSource& source) {
  const auto index = ReadIndex(source);
  if (!index) return std::nullopt;
  std::vector<CodeSetRecord> records;
  for (const auto& entry : *index) {
    if (auto record = ReadRecordAt(source, entry.second)) records.push_back(std::move(*record));
  }
  return records;
}

CodeSetTablesPtr LoadCodeSetFrom(ByteSource& source, int32_t id) {
  std::optional<CodeSetRecord> record = FindCodeSetRecord(source, id);
  if (!record) return nullptr;
  if (record->kind == static_cast<int32_t>(CodeSetKind::kAlias)) {
    record = FindCodeSetRecord(source, record->alias_target);
    if (!record || record->kind == static_cast<int32_t>(CodeSetKind::kAlias)) return nullptr;
  }
  return LoadRecordTables(source, *record);
}

bool CheckCodeSetFile(std::string_view path, int32_t id) {
  std::unique_ptr<FileByteSource> source = FileByteSource::Open(path);
  unsigned char header[file::kHeaderSize];
  if (source == nullptr || !source->ReadAt(0, sizeof header, header)) {
    source.reset();
    if (!WriteCodeSetFile(path)) return false;
    source = FileByteSource::Open(path);
    if (source == nullptr) return false;
  }
  const std::optional<CodeSetRecord> record = FindCodeSetRecord(*source, id);
  return record.has_value() && record->to_unicode_offset <= source->size();
}

CodeSetTablesPtr LoadCodeSet(std::string_view path, int32_t id) {
  std::unique_ptr<FileByteSource> source = FileByteSource::Open(path);
  if (source == nullptr) return nullptr;
  return LoadCodeSetFrom(*source, id);
}

}  // namespace obc::codesets

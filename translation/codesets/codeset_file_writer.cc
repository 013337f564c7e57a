#include "codesets/codeset_file_writer.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "base/little_endian.h"
#include "codesets/codeset_catalogue.h"
#include "codesets/codeset_file_format.h"
#include "codesets/codeset_tables.h"

namespace obc::codesets {
namespace {

void AppendPaddedName(le::ByteWriter& w, std::string_view name, std::size_t field_size) {
  const std::size_t n = name.size() < field_size ? name.size() : field_size - 1;
  w.AppendBytes(name.substr(0, n));
  w.AppendZeros(field_size - n);
}

}  // namespace

std::string BuildCodeSetFileImage() {
  const auto entries = Catalogue();
  const std::size_t n = entries.size();
  const std::size_t table_area = file::TableAreaOffset(n);

  le::ByteWriter w;
  w.Append32(file::kMagic);
  w.Append32(file::kVersion);
  w.Append32(static_cast<uint32_t>(n));
  w.Append32(static_cast<uint32_t>(table_area));

  for (std::size_t i = 0; i < n; ++i) {
    w.AppendI32(entries[i].id);
    w.Append32(static_cast<uint32_t>(file::kHeaderSize + file::kIndexEntrySize * n +
                                     file::kRecordSize * i));
  }

  std::size_t next_table = table_area;
  for (const CatalogueEntry& e : entries) {
    uint32_t to_offset = 0;
    uint32_t from_offset = 0;
    if (HasTables(e.kind)) {
      const std::size_t to_bytes = ToUnicodeEntries(e.kind) * 2;
      to_offset = static_cast<uint32_t>(next_table);
      from_offset = static_cast<uint32_t>(next_table + to_bytes);
      next_table += to_bytes + FromUnicodeEntrySize(e.kind) * kFromUnicodeEntries;
    }
    AppendPaddedName(w, e.display_name, file::kDisplayNameSize);
    w.AppendI32(static_cast<int32_t>(e.kind));
    w.AppendZeros(file::kReservedSize);
    w.AppendI32(e.id);
    AppendPaddedName(w, e.identifier, file::kIdentifierSize);
    w.Append32(to_offset);
    w.Append32(from_offset);
    w.Append32(e.full_range ? 1 : 0);
    w.AppendI32(e.alias_target);
  }

  for (const CatalogueEntry& e : entries) {
    if (!HasTables(e.kind)) continue;
    CodeSetTablesPtr tables = BuildCodeSetTables(e);
    if (tables == nullptr) return {};
    const std::size_t to_entries = ToUnicodeEntries(e.kind);
    for (std::size_t i = 0; i < to_entries; ++i) w.Append16(tables->to_unicode[i]);
    if (e.kind == CodeSetKind::kEightBit) {
      const uint8_t* from = tables->from_unicode8();
      w.AppendBytes(std::string_view(reinterpret_cast<const char*>(from), kFromUnicodeEntries));
    } else {
      const uint16_t* from = tables->from_unicode16();
      for (std::size_t i = 0; i < kFromUnicodeEntries; ++i) w.Append16(from[i]);
    }
  }
  return w.Release();
}

bool WriteCodeSetFile(std::string_view path) {
  const std::string image = BuildCodeSetFileImage();
  if (image.empty()) return false;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(std::string(path).c_str(), "wb"),
                                                    &std::fclose);
  if (f == nullptr) return false;
  if (std::fwrite(image.data(), 1, image.size(), f.get()) != image.size()) return false;
  return std::fclose(f.release()) == 0;
}

}  // namespace obc::codesets

#include "format/embedded_contents_removal.h"

#include <array>

#include "base/little_endian.h"
#include "format/rule_table_format.h"

namespace obc::format {

namespace {

void Put32(std::string& bytes, std::size_t at, uint32_t value) {
  le::Put32(reinterpret_cast<unsigned char*>(bytes.data()) + at, value);
}

uint32_t Get32(const std::string& bytes, std::size_t at) {
  return le::Get32(reinterpret_cast<const unsigned char*>(bytes.data()) + at);
}

}  // namespace

std::optional<std::string> WithoutEmbeddedContents(const RuleTableView& table) {
  constexpr std::array<uint32_t, 2> kContents = {kEntrySourceContents, kEntryDependentContents};
  const uint32_t count = table.trailer_entry_count();
  uint64_t removed = 0;
  for (const uint32_t k : kContents) {
    if (k < count) removed += table.trailer_entry(k).size();
  }
  if (removed == 0) return std::nullopt;

  // The entries lie back to back in entry order, so the two contents
  // entries (6 and 7) are one run of bytes.
  const std::string_view file = table.file().AsString();
  const uint32_t first = kContents.front();
  const std::size_t from = table.trailer_entry_offset(first);
  const std::size_t to = from + removed;
  std::string bytes;
  bytes.reserve(file.size() - removed);
  bytes.append(file.substr(0, from));
  bytes.append(file.substr(to));

  // The directory's size, and from entry 6 on each entry's place anew:
  // back to back after entry 6, which keeps its place.
  const std::size_t directory = table.binary_size();
  const auto shift = static_cast<uint32_t>(removed);
  Put32(bytes, directory, Get32(bytes, directory) - shift);
  uint32_t position = static_cast<uint32_t>(from);
  for (uint32_t k = first; k < count; ++k) {
    const std::size_t at = directory + kTrailerDirectoryFixedSize + kTrailerDirectoryEntrySize * k;
    const bool contents = k == kEntrySourceContents || k == kEntryDependentContents;
    const uint32_t size = contents ? 0 : Get32(bytes, at + 4);
    Put32(bytes, at, position);
    Put32(bytes, at + 4, size);
    position += size;
  }
  // The closing words give the code table's place (read from version
  // 0x30000 on; older writers may have put it there as well).
  const std::size_t at = bytes.size() - kClosingWordsSize;
  if (table.has_extended_header() || Get32(bytes, at) == table.code_table_offset()) {
    Put32(bytes, at, Get32(bytes, at) - shift);
  }
  return bytes;
}

}  // namespace obc::format

// Writes seed files for codeset_file_fuzzer into the folder given: the real
// codeset.dat, cut at telling places, and a small file of three entries.
#include <cstdio>
#include <string>

#include "base/little_endian.h"
#include "codesets/codeset_file_format.h"
#include "codesets/codeset_file_writer.h"

namespace {

bool Write(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// Entries 1252 (8-bit, tables filled with a pattern), 0 (alias of 1252) and
// 65001, in the real layout.
std::string SmallImage() {
  namespace file = obc::codesets::file;
  const uint32_t n = 3;
  const auto table_area = static_cast<uint32_t>(file::TableAreaOffset(n));
  obc::le::ByteWriter w;
  w.Append32(file::kMagic);
  w.Append32(file::kVersion);
  w.Append32(n);
  w.Append32(table_area);
  const int32_t ids[] = {1252, 0, 65001};
  const int32_t kinds[] = {1, 8, 3};
  for (uint32_t i = 0; i < n; ++i) {
    w.AppendI32(ids[i]);
    w.Append32(static_cast<uint32_t>(file::kHeaderSize + file::kIndexEntrySize * n +
                                     file::kRecordSize * i));
  }
  for (uint32_t i = 0; i < n; ++i) {
    w.AppendZeros(file::kDisplayNameSize);
    w.AppendI32(kinds[i]);
    w.AppendZeros(file::kReservedSize);
    w.AppendI32(ids[i]);
    w.AppendZeros(file::kIdentifierSize);
    w.Append32(i == 0 ? table_area : 0);
    w.Append32(i == 0 ? table_area + 512 : 0);
    w.Append32(i == 2 ? 1 : 0);
    w.AppendI32(i == 1 ? 1252 : 0);
  }
  for (uint32_t c = 0; c < 256; ++c) w.Append16(static_cast<uint16_t>(c * 7));
  std::string from(65536, '\0');
  for (std::size_t c = 0; c < from.size(); ++c) from[c] = static_cast<char>(c % 251);
  w.AppendBytes(from);
  return w.Release();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: codeset_file_seeds FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::string image = obc::codesets::BuildCodeSetFileImage();
  const std::string small = SmallImage();
  const bool ok = Write(folder + "/full.dat", image) &&
                  Write(folder + "/records.dat", image.substr(0, 6832)) &&
                  Write(folder + "/index.dat", image.substr(0, 16 + 71 * 8)) &&
                  Write(folder + "/small.dat", small) &&
                  Write(folder + "/small_cut.dat", small.substr(0, small.size() - 1000));
  return ok ? 0 : 1;
}

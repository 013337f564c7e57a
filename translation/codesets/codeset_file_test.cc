#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "base/little_endian.h"
#include "codesets/codeset_catalogue.h"
#include "codesets/codeset_file_format.h"
#include "codesets/codeset_file_path.h"
#include "codesets/codeset_file_reader.h"
#include "codesets/codeset_file_writer.h"
#include "codesets/codeset_tables.h"
#include "platform/modules.h"
#include "platform/paths.h"
#include "testing/test_folder.h"

namespace obc::codesets {
namespace {

using obc::testing::ReadWholeFile;
using obc::testing::TestFolder;
using obc::testing::WriteWholeFile;

std::size_t TablesSize(CodeSetKind kind) {
  return ToUnicodeEntries(kind) * 2 + FromUnicodeEntrySize(kind) * kFromUnicodeEntries;
}

bool SameTables(const CodeSetTables& a, const CodeSetTables& b) {
  if (a.id != b.id || a.kind != b.kind || a.full_range != b.full_range) return false;
  if (!HasTables(a.kind)) return a.to_unicode == nullptr && b.to_unicode == nullptr;
  return std::memcmp(a.to_unicode, b.to_unicode, ToUnicodeEntries(a.kind) * 2) == 0 &&
         std::memcmp(a.from_unicode, b.from_unicode,
                     FromUnicodeEntrySize(a.kind) * kFromUnicodeEntries) == 0;
}

TEST(CodeSetFile, LayoutOfTheWrittenFile) {
  const std::string image = BuildCodeSetFileImage();
  const le::ByteView v(image);
  uint32_t magic, version, count, table_area;
  ASSERT_TRUE(v.Read32(0, &magic) && v.Read32(4, &version) && v.Read32(8, &count) &&
              v.Read32(12, &table_area));
  EXPECT_EQ(magic, 0x25E4F6A7u);
  EXPECT_EQ(version, 0x100u);
  EXPECT_EQ(count, 71u);
  EXPECT_EQ(table_area, 6832u);

  std::size_t expected_size = 6832;
  for (const CatalogueEntry& e : Catalogue()) expected_size += TablesSize(e.kind);
  EXPECT_EQ(image.size(), expected_size);

  std::size_t next_table = 6832;
  for (uint32_t i = 0; i < count; ++i) {
    const CatalogueEntry& e = Catalogue()[i];
    SCOPED_TRACE(e.identifier);
    int32_t index_id;
    uint32_t record_offset;
    ASSERT_TRUE(v.ReadI32(16 + 8 * i, &index_id) && v.Read32(20 + 8 * i, &record_offset));
    EXPECT_EQ(index_id, e.id);
    EXPECT_EQ(record_offset, 16 + 8 * 71 + 88 * i);

    const le::ByteView r = v.Sub(record_offset, 88);
    ASSERT_EQ(r.size(), 88u);
    std::string_view name;
    ASSERT_TRUE(r.ReadCString(0, &name));
    EXPECT_EQ(name, e.display_name);
    ASSERT_TRUE(r.ReadCString(52, &name));
    EXPECT_EQ(name, e.identifier);
    int32_t kind, id, full_range, alias;
    uint32_t to, from, reserved_low, reserved_high;
    r.ReadI32(36, &kind);
    r.Read32(40, &reserved_low);
    r.Read32(44, &reserved_high);
    r.ReadI32(48, &id);
    r.Read32(72, &to);
    r.Read32(76, &from);
    r.ReadI32(80, &full_range);
    r.ReadI32(84, &alias);
    EXPECT_EQ(kind, static_cast<int32_t>(e.kind));
    EXPECT_EQ(reserved_low | reserved_high, 0u);
    EXPECT_EQ(id, e.id);
    EXPECT_EQ(full_range, e.full_range ? 1 : 0);
    EXPECT_EQ(alias, e.alias_target);
    if (HasTables(e.kind)) {
      EXPECT_EQ(to, next_table);
      EXPECT_EQ(from, next_table + ToUnicodeEntries(e.kind) * 2);
      next_table += TablesSize(e.kind);
    } else {
      EXPECT_EQ(to, 0u);
      EXPECT_EQ(from, 0u);
    }
  }
  EXPECT_EQ(next_table, image.size());
}

TEST(CodeSetFile, EveryCodeSetLoadsAsBuiltFromItsPairs) {
  const std::string image = BuildCodeSetFileImage();
  MemoryByteSource source(le::ByteView{image});
  for (std::size_t i = 0; i + 1 < Catalogue().size(); ++i) {
    const CatalogueEntry& e = Catalogue()[i];
    SCOPED_TRACE(e.identifier);
    const CatalogueEntry& loaded_entry =
        e.kind == CodeSetKind::kAlias ? *FindCatalogueEntry(e.alias_target) : e;
    const CodeSetTablesPtr loaded = LoadCodeSetFrom(source, e.id);
    const CodeSetTablesPtr built = BuildCodeSetTables(loaded_entry);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(built, nullptr);
    EXPECT_TRUE(SameTables(*loaded, *built));
  }
}

TEST(CodeSetFile, TableContentsFollowThePairs) {
  const CodeSetTablesPtr cp1252 = BuildCodeSetTables(*FindCatalogueEntry(1252));
  EXPECT_EQ(cp1252->to_unicode[0x41], 0x41);
  EXPECT_EQ(cp1252->to_unicode[0x80], 0x20AC);
  EXPECT_EQ(cp1252->to_unicode[0x81], 0);
  EXPECT_EQ(cp1252->from_unicode8()[0x20AC], 0x80);
  EXPECT_EQ(cp1252->from_unicode8()[0x0410], 0);

  const CodeSetTablesPtr cp932 = BuildCodeSetTables(*FindCatalogueEntry(932));
  EXPECT_EQ(cp932->to_unicode[0x82], kDbcsLeadByte);
  EXPECT_EQ(cp932->to_unicode[0x80], kDbcsLeadByte);
  EXPECT_EQ(cp932->to_unicode[0xB1], 0xFF71);    // half-width katakana A
  EXPECT_EQ(cp932->to_unicode[0x82A0], 0x3042);  // hiragana A
  EXPECT_EQ(cp932->from_unicode16()[0x3042], 0x82A0);
  EXPECT_EQ(cp932->from_unicode16()[0xFF71], 0xB1);
}

class CodeSetFileOnDisk : public ::testing::Test {
 protected:
  TestFolder folder_;
  std::string path_ = folder_.Path("codeset.dat");
};

TEST_F(CodeSetFileOnDisk, CheckWritesAMissingOrHeaderlessFile) {
  ASSERT_TRUE(CheckCodeSetFile(path_, 1252));
  EXPECT_EQ(ReadWholeFile(path_), BuildCodeSetFileImage());

  WriteWholeFile(path_, "short");
  ASSERT_TRUE(CheckCodeSetFile(path_, 932));
  EXPECT_EQ(std::filesystem::file_size(path_), BuildCodeSetFileImage().size());

  EXPECT_FALSE(CheckCodeSetFile(path_, 42)) << "not in the index";
  EXPECT_FALSE(CheckCodeSetFile(folder_.Path("no/such/folder/codeset.dat"), 1252));
}

TEST_F(CodeSetFileOnDisk, CheckLeavesAFileWithAReadableHeaderAlone) {
  std::string image = BuildCodeSetFileImage();
  image.resize(100);  // header readable, index cut short
  WriteWholeFile(path_, image);
  EXPECT_FALSE(CheckCodeSetFile(path_, 1252));
  EXPECT_EQ(std::filesystem::file_size(path_), 100u);
}

TEST_F(CodeSetFileOnDisk, LoadFollowsAnAliasOnce) {
  ASSERT_TRUE(WriteCodeSetFile(path_));
  const CodeSetTablesPtr ansi = LoadCodeSet(path_, 0);
  ASSERT_NE(ansi, nullptr);
  EXPECT_EQ(ansi->id, 1252);
  EXPECT_EQ(ansi->kind, CodeSetKind::kEightBit);
  EXPECT_EQ(ansi->to_unicode[0x80], 0x20AC);

  const CodeSetTablesPtr bmp = LoadCodeSet(path_, 1200);
  ASSERT_NE(bmp, nullptr);
  EXPECT_EQ(bmp->kind, CodeSetKind::kUtf16Le);
  EXPECT_EQ(bmp->full_range, 0);
  EXPECT_EQ(bmp->to_unicode, nullptr);

  EXPECT_EQ(LoadCodeSet(path_, 42), nullptr);
  EXPECT_EQ(LoadCodeSet(folder_.Path("missing.dat"), 1252), nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder_.Path("missing.dat"))) << "loading never writes";
}

// Damaged images: each gives nothing for the code set, never a crash.
std::string Patched(std::string image, std::size_t offset, uint32_t value) {
  le::Put32(reinterpret_cast<unsigned char*>(image.data()) + offset, value);
  return image;
}

TEST(CodeSetFileDamage, DamagedFilesGiveNothing) {
  const std::string good = BuildCodeSetFileImage();
  const std::size_t records = file::kHeaderSize + 71 * file::kIndexEntrySize;
  const std::size_t rec1252 = records + 47 * file::kRecordSize;  // WINDOWS_CP1252
  const std::size_t rec0 = records;                              // ANSI_CHARSET
  const struct {
    const char* what;
    std::string image;
    int32_t id;
  } cases[] = {
      {"empty file", "", 1252},
      {"header only", good.substr(0, 16), 1252},
      {"truncated index", good.substr(0, 300), 1252},
      {"count larger than the file", Patched(good, 8, 0x7FFFFFFF), 1252},
      {"count of zero", Patched(good, 8, 0), 1252},
      {"record offset past the end", Patched(good, 16 + 8 * 47 + 4, 0xFFFFFF00), 1252},
      {"record cut by the end",
       Patched(good, 16 + 8 * 47 + 4, static_cast<uint32_t>(good.size() - 40)), 1252},
      {"to-Unicode offset past the end", Patched(good, rec1252 + 72, 0xFFFFFFF0), 1252},
      {"from-Unicode table cut by the end",
       Patched(good, rec1252 + 76, static_cast<uint32_t>(good.size() - 100)), 1252},
      {"kind 0", Patched(good, rec1252 + 36, 0), 1252},
      {"kind 9", Patched(good, rec1252 + 36, 9), 1252},
      {"negative kind", Patched(good, rec1252 + 36, 0xFFFFFFFF), 1252},
      {"alias to a missing id", Patched(good, rec0 + 84, 4242), 0},
      {"alias to an alias", Patched(good, rec0 + 84, 128), 0},
      {"alias to itself", Patched(good, rec0 + 84, 0), 0},
      {"truncated tables", good.substr(0, good.size() - 1), 950},
  };
  for (const auto& c : cases) {
    MemoryByteSource source(le::ByteView{c.image});
    EXPECT_EQ(LoadCodeSetFrom(source, c.id), nullptr) << c.what;
  }
  // The same damage leaves other entries usable.
  const std::string damaged = Patched(good, rec1252 + 36, 9);
  MemoryByteSource source(le::ByteView{damaged});
  EXPECT_NE(LoadCodeSetFrom(source, 1251), nullptr);
}

TEST(CodeSetFilePath, LiesBesideTheHostExecutable) {
  const std::string executable = platform::HostExecutablePath();
  ASSERT_FALSE(executable.empty());
  EXPECT_EQ(CodeSetFilePath(), std::string(platform::FolderPart(executable)) + "codeset.dat");
}

}  // namespace
}  // namespace obc::codesets

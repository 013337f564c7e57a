#include "codesets/codeset_catalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "codesets/charset_pairs.h"
#include "codesets/code_page_numbers.h"

namespace obc::codesets {
namespace {

TEST(Catalogue, HasSeventyEntriesAndAClosingZeroEntry) {
  const auto entries = Catalogue();
  ASSERT_EQ(entries.size(), 71u);
  const CatalogueEntry& last = entries.back();
  EXPECT_EQ(last.id, 0);
  EXPECT_EQ(last.kind, CodeSetKind::kNone);
  EXPECT_TRUE(last.display_name.empty());
  EXPECT_TRUE(last.identifier.empty());
  EXPECT_TRUE(last.pairs.empty());
}

TEST(Catalogue, EntriesAreConsistent) {
  std::set<int32_t> ids;
  std::set<std::string_view> names;
  for (std::size_t i = 0; i + 1 < Catalogue().size(); ++i) {
    const CatalogueEntry& e = Catalogue()[i];
    SCOPED_TRACE(e.identifier);
    EXPECT_TRUE(ids.insert(e.id).second) << "duplicate id";
    EXPECT_TRUE(names.insert(e.identifier).second) << "duplicate identifier";
    EXPECT_EQ(HasTables(e.kind), !e.pairs.empty());
    if (!e.pairs.empty()) {
      EXPECT_EQ(e.pairs.back().code, 0u);
      EXPECT_EQ(e.pairs.back().unicode, 0u);
    }
    if (e.kind == CodeSetKind::kAlias) {
      ASSERT_NE(FindCatalogueEntry(e.alias_target), nullptr);
      EXPECT_TRUE(HasTables(FindCatalogueEntry(e.alias_target)->kind));
      EXPECT_LT(e.id, 256);
    } else {
      EXPECT_EQ(e.alias_target, 0);
    }
    EXPECT_EQ(e.full_range, e.id >= kUtf8Id && e.id <= kUtf32BeId);
  }
}

TEST(Catalogue, TellingRows) {
  struct Row {
    std::size_t index;
    int32_t id;
    std::string_view identifier;
    std::string_view display_name;
    CodeSetKind kind;
    int32_t alias_target;
  };
  const Row rows[] = {
      {0, 0, "ANSI_CHARSET", "ANSI charset", CodeSetKind::kAlias, 1252},
      {13, 238, "EASTEUROPE_CHARSET", "EE charset", CodeSetKind::kAlias, 1250},
      {14, 28591, "ISO_8859_1", "ISO 8859-1 (Western)", CodeSetKind::kEightBit, 0},
      {28, 28606, "ISO_8859_16", "ISO 8859-16 (Latin 10, SE European)", CodeSetKind::kEightBit, 0},
      {44, 874, "WINDOWS_CP874", "DOS/WINDOWS CP874 (Thai)", CodeSetKind::kEightBit, 0},
      {47, 1252, "WINDOWS_CP1252", "WINDOWS CP1252 (Ansi)", CodeSetKind::kEightBit, 0},
      {60, 932, "DBCS_CP932", "DBCS CP932 (Japanese)", CodeSetKind::kDoubleByte, 0},
      {64, 65001, "UTF_8", "UTF-8", CodeSetKind::kUtf8, 0},
      {66, 65003, "UTF_16BE", "UTF-16BE", CodeSetKind::kUtf16Be, 0},
      {69, 1200, "UTF_16_WINDOWS", "UTF-16LE, Basic Multilingual Plane", CodeSetKind::kUtf16Le, 0},
  };
  for (const Row& r : rows) {
    const CatalogueEntry& e = Catalogue()[r.index];
    EXPECT_EQ(e.id, r.id);
    EXPECT_EQ(e.identifier, r.identifier);
    EXPECT_EQ(e.display_name, r.display_name);
    EXPECT_EQ(e.kind, r.kind);
    EXPECT_EQ(e.alias_target, r.alias_target);
  }
  EXPECT_FALSE(Catalogue()[69].full_range);
  EXPECT_TRUE(Catalogue()[65].full_range);
  EXPECT_EQ(FindCatalogueEntryByName("UTF_16_WINDOWS"), &Catalogue()[69]);
  EXPECT_EQ(FindCatalogueEntry(42), nullptr);
}

// Pairs that a code set list must hold (or, with kAbsent, must not hold).
constexpr uint32_t kAbsent = 0xFFFFFFF0;

uint32_t ValueOf(std::span<const CharsetPair> pairs, uint32_t code) {
  for (std::size_t i = 0; i + 1 < pairs.size(); ++i) {
    if (pairs[i].code == code) return pairs[i].unicode;
  }
  return kAbsent;
}

TEST(CharsetPairs, CountsAndTellingPairsOfThePublishedMappings) {
  const struct {
    int32_t code_page;
    std::size_t pairs;  // without the closing pair
  } counts[] = {{1252, 250}, {874, 224}, {932, 7979}, {936, 22046}, {949, 17301}, {950, 13756}};
  for (const auto& c : counts) EXPECT_EQ(PairsOf(c.code_page).size(), c.pairs + 1) << c.code_page;

  const auto cp1252 = PairsOf(1252);
  for (uint32_t unmapped : {0x81u, 0x8Du, 0x8Fu, 0x90u, 0x9Du}) {
    EXPECT_EQ(ValueOf(cp1252, unmapped), kAbsent) << unmapped;
  }
  EXPECT_EQ(ValueOf(cp1252, 0x80), 0x20ACu);
  EXPECT_EQ(ValueOf(PairsOf(936), 0x80), 0x20ACu);
}

TEST(CharsetPairs, DoubleByteListsMarkTheirLeadBytes) {
  const auto leads = [](int32_t code_page) {
    std::set<uint32_t> set;
    for (const CharsetPair& p : PairsOf(code_page)) {
      if (p.unicode == kLeadByteMarker) set.insert(p.code);
    }
    return set;
  };
  const auto range = [](uint32_t from, uint32_t to, std::set<uint32_t> set = {}) {
    for (uint32_t b = from; b <= to; ++b) set.insert(b);
    return set;
  };
  std::set<uint32_t> cp932 = range(0x81, 0x9F, range(0xE0, 0xFC, range(0xFD, 0xFF)));
  cp932.insert({0x80, 0xA0});
  EXPECT_EQ(leads(932), cp932);
  EXPECT_EQ(leads(936), range(0x81, 0xFF));
  EXPECT_EQ(leads(949), range(0x81, 0xFE));
  EXPECT_EQ(leads(950), range(0x81, 0xFE));
}

TEST(CharsetPairs, SelectorGivesTheWindowsCodePageOfACharsetOrCodePage) {
  const struct {
    int32_t charset;
    int32_t code_page;
    std::size_t count;
  } rows[] = {{874, 874, 225},   {222, 874, 225},    {1250, 1250, 251}, {238, 1250, 251},
              {1251, 1251, 255}, {204, 1251, 255},   {1253, 1253, 239}, {161, 1253, 239},
              {1254, 1254, 249}, {162, 1254, 249},   {1255, 1255, 233}, {177, 1255, 233},
              {1256, 1256, 256}, {178, 1256, 256},   {1257, 1257, 244}, {186, 1257, 244},
              {1258, 1258, 247}, {163, 1258, 247},   {1252, 1252, 251}, {0, 1252, 251},
              {932, 1252, 251},  {65001, 1252, 251}, {-1, 1252, 251}};
  for (const auto& r : rows) {
    const auto pairs = SelectCharsetPairs(r.charset);
    EXPECT_EQ(pairs.size(), r.count) << r.charset;
    EXPECT_EQ(pairs.data(), PairsOf(r.code_page).data()) << r.charset;
    ASSERT_FALSE(pairs.empty());
    EXPECT_EQ(pairs.back().code, 0u);
    EXPECT_EQ(pairs.back().unicode, 0u);
  }
}

TEST(CodePageNumbers, CharsetIdsBecomeCodePages) {
  const std::pair<int32_t, int32_t> rows[] = {
      {0, 1252},   {1, 1252},    {255, 1252},    {2, 42},     {77, 10000}, {128, 932},  {129, 949},
      {130, 1361}, {134, 936},   {136, 950},     {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255},
      {178, 1256}, {186, 1257},  {204, 1251},    {222, 874},  {238, 1250}, {3, 3},      {254, 254},
      {256, 256},  {1252, 1252}, {65001, 65001}, {-5, -5}};
  for (const auto& [in, out] : rows) EXPECT_EQ(CharsetToCodePage(in), out) << in;
}

}  // namespace
}  // namespace obc::codesets

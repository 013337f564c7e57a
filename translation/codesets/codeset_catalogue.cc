#include "codesets/codeset_catalogue.h"

#include <array>

namespace obc::codesets {
namespace {

using K = CodeSetKind;

struct Row {
  int32_t id;
  std::string_view identifier;
  std::string_view display_name;
  CodeSetKind kind;
  int32_t alias_target;
  bool full_range;
};

constexpr Row kRows[] = {
    {0, "ANSI_CHARSET", "ANSI charset", K::kAlias, 1252, false},
    {128, "SHIFTJIS_CHARSET", "Japanese charset", K::kAlias, 932, false},
    {129, "HANGUL_CHARSET", "Korean Hangul charset", K::kAlias, 949, false},
    {134, "GB2312_CHARSET", "Simplified Chinese charset", K::kAlias, 936, false},
    {136, "CHINESEBIG5_CHARSET", "Traditional Chinese charset", K::kAlias, 950, false},
    {161, "GREEK_CHARSET", "Greek charset", K::kAlias, 1253, false},
    {162, "TURKISH_CHARSET", "Turkish charset", K::kAlias, 1254, false},
    {163, "VIETNAMESE_CHARSET", "Vietnamese charset", K::kAlias, 1258, false},
    {177, "HEBREW_CHARSET", "Hebrew charset", K::kAlias, 1255, false},
    {178, "ARABIC_CHARSET", "Arabic charset", K::kAlias, 1256, false},
    {186, "BALTIC_CHARSET", "Baltic charset", K::kAlias, 1257, false},
    {204, "RUSSIAN_CHARSET", "Russian charset", K::kAlias, 1251, false},
    {222, "THAI_CHARSET", "Thai charset", K::kAlias, 874, false},
    {238, "EASTEUROPE_CHARSET", "EE charset", K::kAlias, 1250, false},
    {28591, "ISO_8859_1", "ISO 8859-1 (Western)", K::kEightBit, 0, false},
    {28592, "ISO_8859_2", "ISO 8859-2 (Latin 2, E European)", K::kEightBit, 0, false},
    {28593, "ISO_8859_3", "ISO 8859-3 (Latin 3, S European)", K::kEightBit, 0, false},
    {28594, "ISO_8859_4", "ISO 8859-4 (Latin 4, N European)", K::kEightBit, 0, false},
    {28595, "ISO_8859_5", "ISO 8859-5 (Cyrillic)", K::kEightBit, 0, false},
    {28596, "ISO_8859_6", "ISO 8859-6 (Arabic)", K::kEightBit, 0, false},
    {28597, "ISO_8859_7", "ISO 8859-7 (Greek)", K::kEightBit, 0, false},
    {28598, "ISO_8859_8", "ISO 8859-8 (Hebrew)", K::kEightBit, 0, false},
    {28599, "ISO_8859_9", "ISO 8859-9 (Latin 5, Turkish)", K::kEightBit, 0, false},
    {28600, "ISO_8859_10", "ISO 8859-10 (Latin 6, Nordic)", K::kEightBit, 0, false},
    {28601, "ISO_8859_11", "ISO 8859-11 (Thai)", K::kEightBit, 0, false},
    {28603, "ISO_8859_13", "ISO 8859-13 (Latin 7, Baltic)", K::kEightBit, 0, false},
    {28604, "ISO_8859_14", "ISO 8859-14 (Latin 8, Celtic)", K::kEightBit, 0, false},
    {28605, "ISO_8859_15", "ISO 8859-15 (Latin 9, Western)", K::kEightBit, 0, false},
    {28606, "ISO_8859_16", "ISO 8859-16 (Latin 10, SE European)", K::kEightBit, 0, false},
    {437, "DOS_CP437", "DOS CP437 (Latin US)", K::kEightBit, 0, false},
    {737, "DOS_CP737", "DOS CP737 (Greek)", K::kEightBit, 0, false},
    {775, "DOS_CP775", "DOS CP775 (Baltic)", K::kEightBit, 0, false},
    {850, "DOS_CP850", "DOS CP850 (Latin 1, Multilingual)", K::kEightBit, 0, false},
    {852, "DOS_CP852", "DOS CP852 (Latin 2, Slavic)", K::kEightBit, 0, false},
    {855, "DOS_CP855", "DOS CP855 (Cyrillic)", K::kEightBit, 0, false},
    {857, "DOS_CP857", "DOS CP857 (Turkish)", K::kEightBit, 0, false},
    {860, "DOS_CP860", "DOS CP860 (Portuguese)", K::kEightBit, 0, false},
    {861, "DOS_CP861", "DOS CP861 (Icelandic)", K::kEightBit, 0, false},
    {862, "DOS_CP862", "DOS CP862 (Hebrew)", K::kEightBit, 0, false},
    {863, "DOS_CP863", "DOS CP863 (Canadian-French)", K::kEightBit, 0, false},
    {864, "DOS_CP864", "DOS CP864 (Arabic)", K::kEightBit, 0, false},
    {865, "DOS_CP865", "DOS CP865 (Nordic)", K::kEightBit, 0, false},
    {866, "DOS_CP866", "DOS CP866 (Russian)", K::kEightBit, 0, false},
    {869, "DOS_CP869", "DOS CP869 (Modern Greek)", K::kEightBit, 0, false},
    {874, "WINDOWS_CP874", "DOS/WINDOWS CP874 (Thai)", K::kEightBit, 0, false},
    {1250, "WINDOWS_CP1250", "WINDOWS CP1250 (EE)", K::kEightBit, 0, false},
    {1251, "WINDOWS_CP1251", "WINDOWS CP1251 (Russian)", K::kEightBit, 0, false},
    {1252, "WINDOWS_CP1252", "WINDOWS CP1252 (Ansi)", K::kEightBit, 0, false},
    {1253, "WINDOWS_CP1253", "WINDOWS CP1253 (Greek)", K::kEightBit, 0, false},
    {1254, "WINDOWS_CP1254", "WINDOWS CP1254 (Turkish)", K::kEightBit, 0, false},
    {1255, "WINDOWS_CP1255", "WINDOWS CP1255 (Hebrew)", K::kEightBit, 0, false},
    {1256, "WINDOWS_CP1256", "WINDOWS CP1256 (Arabic)", K::kEightBit, 0, false},
    {1257, "WINDOWS_CP1257", "WINDOWS CP1257 (Baltic)", K::kEightBit, 0, false},
    {1258, "WINDOWS_CP1258", "WINDOWS CP1258 (Vietnamese)", K::kEightBit, 0, false},
    {10000, "MAC_CP10000", "MAC CP10000 (Roman)", K::kEightBit, 0, false},
    {10006, "MAC_CP10006", "MAC CP10006 (Greek)", K::kEightBit, 0, false},
    {10007, "MAC_CP10007", "MAC CP10007 (Cyrillic)", K::kEightBit, 0, false},
    {10029, "MAC_CP10029", "MAC CP10029 (Latin2)", K::kEightBit, 0, false},
    {10079, "MAC_CP10079", "MAC CP10079 (Icelandic)", K::kEightBit, 0, false},
    {10081, "MAC_CP10081", "MAC CP10081 (Turkish)", K::kEightBit, 0, false},
    {932, "DBCS_CP932", "DBCS CP932 (Japanese)", K::kDoubleByte, 0, false},
    {936, "DBCS_CP936", "DBCS CP936 (Simplified Chinese)", K::kDoubleByte, 0, false},
    {949, "DBCS_CP949", "DBCS CP949 (Korean Hangul)", K::kDoubleByte, 0, false},
    {950, "DBCS_CP950", "DBCS CP950 (Traditional Chinese)", K::kDoubleByte, 0, false},
    {kUtf8Id, "UTF_8", "UTF-8", K::kUtf8, 0, true},
    {kUtf16LeId, "UTF_16LE", "UTF-16LE", K::kUtf16Le, 0, true},
    {kUtf16BeId, "UTF_16BE", "UTF-16BE", K::kUtf16Be, 0, true},
    {kUtf32LeId, "UTF_32LE", "UTF-32LE", K::kUtf32Le, 0, true},
    {kUtf32BeId, "UTF_32BE", "UTF-32BE", K::kUtf32Be, 0, true},
    {kUtf16BmpId, "UTF_16_WINDOWS", "UTF-16LE, Basic Multilingual Plane", K::kUtf16Le, 0, false},
};
static_assert(std::size(kRows) + 1 == kCatalogueSize);

// Both names must leave room for their terminator in the record's fields.
constexpr bool NamesFit() {
  for (const Row& r : kRows) {
    if (r.display_name.size() > 35 || r.identifier.size() > 19) return false;
  }
  return true;
}
static_assert(NamesFit());

std::array<CatalogueEntry, kCatalogueSize> MakeCatalogue() {
  std::array<CatalogueEntry, kCatalogueSize> entries{};
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    const Row& r = kRows[i];
    entries[i] = {r.display_name,
                  r.kind,
                  r.id,
                  r.identifier,
                  r.full_range,
                  r.alias_target,
                  HasTables(r.kind) ? PairsOf(r.id) : std::span<const CharsetPair>()};
  }
  entries.back() = {"", CodeSetKind::kNone, 0, "", false, 0, {}};
  return entries;
}

}  // namespace

std::span<const CatalogueEntry> Catalogue() {
  static const std::array<CatalogueEntry, kCatalogueSize> kEntries = MakeCatalogue();
  return kEntries;
}

const CatalogueEntry* FindCatalogueEntry(int32_t id) {
  const auto entries = Catalogue();
  for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
    if (entries[i].id == id) return &entries[i];
  }
  return nullptr;
}

const CatalogueEntry* FindCatalogueEntryByName(std::string_view identifier) {
  const auto entries = Catalogue();
  for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
    if (entries[i].identifier == identifier) return &entries[i];
  }
  return nullptr;
}

}  // namespace obc::codesets

// The binary rule table (.obk): every constant and field offset of the format.
//
// One format serves compiled rule tables and compiled exception lists. All
// integers are little-endian; uint32/int32 are 4 bytes, uint16/int16 2 bytes.
// Offsets are bytes from the start of the file unless a field says otherwise.
// Strings are byte strings ended by a zero byte, in the table's rule code page
// (extended header 0x858; 65001 = UTF-8).
//
// Regions of a file (current version 0x30002):
//
//   +--------------------------------------+ 0
//   | table header               2120 bytes|
//   | extended header             100 bytes| 0x848 (version 0x30000 and later)
//   | sections, in this order:             | 2220 (2120 before 0x30000)
//   |   string offset table  uint32/string |   offsets relative to the pool
//   |   string pool          bytes, pad 4  |
//   |   list index           uint32/list   |   byte offset into the members
//   |   list member table    uint32/member |   string indexes
//   |   list rule table      16 B/record    |
//   |   cell string table    uint32/string |   offsets into the cell pool
//   |   cell pool            bytes, pad 4  |
//   |   equivalence table    16 B/record   |
//   |   pattern element table 8 B/element  |
//   |   context rules        40 B/rule     |
//   |   match rules          40 B/rule     |
//   |   condition records    16 B/rule     |   context rules first
//   |   info text            bytes, pad 4  |   0x10003 and later
//   |   wide bucket record + tables        |   0x30000 and later
//   |   tail block           16 bytes      |
//   +--------------------------------------+ B = length of the binary part
//   | trailer directory and its entries    |   0x10002 and later
//   +--------------------------------------+ C
//   | braille code table         1024 bytes|   0x10002 and later
//   | cell text block            2048 bytes|   0x30000+, charset 65001 only
//   | closing words: C, B          8 bytes |
//   +--------------------------------------+ end of file
//
// Files older than 0x10002 end with the tail block: B is the file size and
// they have no trailer, no code table and no closing words. Between 0x10002
// and 0x30000 the code table sits at end - 1032 and the word at end - 8 is
// not read.
//
// Table header (530 words):
//   0x000 magic 0x0155AAFF        0x024 charset (65001 = UTF-8)
//   0x004 version                 0x028 equivalence count
//   0x008 string offset table     0x02C equivalence table
//   0x00C string pool             0x030 pattern element table
//   0x010 list index              0x034 context rule count
//   0x014 list member table       0x038 context rules
//   0x018 list rule table         0x03C match rule count
//   0x01C cell string table       0x040 match rules (= context + 40 * count)
//   0x020 cell pool               0x044 flags word
//   0x048 + 4c bucket offset[c], 0x448 + 4c bucket count[c], c = 0 ... 255
// A section whose size the header does not give runs to the next section's
// offset; sections follow each other without gaps.
//
// Flags word:
//   bit 0      bucket index valid            bits 8-10  attributes BOLD 1,
//   bits 1-2   code table: 0/6 own,                     ITALIC 2, UNDERLINE 4
//              2 North American, 4 European  bit 11     translation off
//   bits 0-2 = 7  failed compile              bit 12     source is braille
//   bit 4      default character is a cell   bit 13     options bit 26
//   bit 5      function library (entry 2)    bits 16-23 default character:
//   bit 6      embedded sources not intact              0 nothing, 27 itself,
//   bit 7      dependent files not intact               1 replacement text
//
// Extended header (0x848, 100 bytes):
//   0x848 size (100)           0x85C wide bucket record offset
//   0x84C extended flags       0x860 20 reserved bytes, 0x874 20 more
//         bit 3 recursion lists, bit 4 math notation
//   0x850 code page            0x888 replacement text, 8 bytes, terminated
//   0x854 code set kind        0x890 recursion count, 0x894 opening list,
//   0x858 rule code page             0x898 closing list, 0x89C placeholders
//                              0x8A0 alias count (0x30002), 0x8A4 search list,
//                                    0x8A8 replacement list
//
// Records:
//   list rule (16)     list id, alternative count, int32 n, mark 1 # 2 * 3 ! 4 *!
//   equivalence (16)   list A, count A, list B, count B
//   pattern element (8) int32 argument, int32 kind:
//                      -2 string, -3 list rule, -4 capture start (slot),
//                      -5 capture end, -6 parameter reference (slot);
//                      other kinds are valid bytes that the engine refuses
//   column reference (8) int32 count, uint32 start: count < 0 a literal of
//                      -count strings (0x20000 and later; older files store
//                      literals with count > 0 and have no patterns),
//                      count > 0 a pattern of count elements, 0 empty
//   rule (40)          0 left context, 8 match, 16 right context (column
//                      references), 24 int32 cell count (>= 0 cells; -1..-3
//                      from the text; -4 recursion; -5 guard marker),
//                      28 cell offset in the pool, 32 int32 action (< 0 a
//                      literal of -action strings; 0 or > 3 back-translation;
//                      1 slot; 2 translate slot; 3 translate string),
//                      36 start
//   condition (16)     test mask, test value, set mask, set value
//   wide bucket record (28) BMP table offset, BMP size, BMP buckets written,
//                      lowest key, highest key, supplementary offset, size
//   BMP bucket entry (8)          first rule offset, count (per key)
//   supplementary bucket entry (12) key, first rule offset, count
//   tail block (16)    context conditions, match conditions, info text offset,
//                      info text padded length
//
// Trailer directory (at B): uint32 total size of the directory and its
// entries (0: no entries), uint32 entry count N, N x (offset, size). The
// entries follow the directory in entry order, back to back. An entry k
// exists only when N > k.
//   0 interface entries        7 dependent file contents
//   1 source names             8 password
//   2 function library record  9 parameter table
//   3 dependent file names    10 parameter defaults
//   4 source information      11 preconversion table (16-byte entries)
//   5 dependent information   12 reference table (8-byte entries)
//   6 source contents
//
// Braille code table (1024 bytes): cell has character[256], character has
// cell[256], cell -> character[256], character -> cell[256]. Cell text block
// (2048 bytes): 256 slots of 8 bytes, the UTF-8 text of each cell, terminated.
//
// Versions: 0x10002 code table; 0x10003 info text; 0x20000 negative literal
// counts and patterns; 0x30000 extended header, code table offset at end - 8,
// cell text block, wide buckets, code set kind; 0x30001 recursion lists and
// math; 0x30002 alias lists.
//
// Only little-endian hosts are targeted, so no reader swaps byte order; the
// encoding module (base/little_endian.h) reads byte by byte and would be
// correct on any host anyway.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace obc::format {

inline constexpr uint32_t kMagic = 0x0155AAFF;

// Versions and the features they add.
inline constexpr uint32_t kVersionCodeTable = 0x10002;
inline constexpr uint32_t kVersionInfoText = 0x10003;
inline constexpr uint32_t kVersionPatterns = 0x20000;
inline constexpr uint32_t kVersionExtendedHeader = 0x30000;
inline constexpr uint32_t kVersionRecursion = 0x30001;
inline constexpr uint32_t kVersionAlias = 0x30002;
inline constexpr uint32_t kCurrentVersion = 0x30002;

inline constexpr uint32_t kUtf8Charset = 65001;

// Table header.
inline constexpr std::size_t kHeaderSize = 2120;
inline constexpr std::size_t kHeaderWords = 530;
inline constexpr std::size_t kOffMagic = 0x000;
inline constexpr std::size_t kOffVersion = 0x004;
inline constexpr std::size_t kOffStringOffsets = 0x008;
inline constexpr std::size_t kOffStringPool = 0x00C;
inline constexpr std::size_t kOffListIndex = 0x010;
inline constexpr std::size_t kOffListMembers = 0x014;
inline constexpr std::size_t kOffListRules = 0x018;
inline constexpr std::size_t kOffCellStrings = 0x01C;
inline constexpr std::size_t kOffCellPool = 0x020;
inline constexpr std::size_t kOffCharset = 0x024;
inline constexpr std::size_t kOffEquivalenceCount = 0x028;
inline constexpr std::size_t kOffEquivalences = 0x02C;
inline constexpr std::size_t kOffPatternElements = 0x030;
inline constexpr std::size_t kOffContextRuleCount = 0x034;
inline constexpr std::size_t kOffContextRules = 0x038;
inline constexpr std::size_t kOffMatchRuleCount = 0x03C;
inline constexpr std::size_t kOffMatchRules = 0x040;
inline constexpr std::size_t kOffFlags = 0x044;
inline constexpr std::size_t kNarrowBucketCount = 256;
inline constexpr std::size_t kOffBucketOffsets = 0x048;
inline constexpr std::size_t kOffBucketCounts = 0x448;

static_assert(kHeaderSize == 4 * kHeaderWords);
static_assert(kOffBucketCounts == kOffBucketOffsets + 4 * kNarrowBucketCount);
static_assert(kOffBucketCounts + 4 * kNarrowBucketCount == kHeaderSize);

// Flags word.
inline constexpr uint32_t kFlagBucketIndexValid = 0x1;
inline constexpr uint32_t kFlagCodeTableMask = 0x6;
inline constexpr uint32_t kCodeTableOwn = 0x0;
inline constexpr uint32_t kCodeTableNorthAmerican = 0x2;
inline constexpr uint32_t kCodeTableEuropean = 0x4;
inline constexpr uint32_t kCodeTableOwnToo = 0x6;
// Bits 0-2 all set: the compiler marks a failed compile this way. The format
// reader accepts such a file; refusing it is the validity test's policy.
inline constexpr uint32_t kFlagsFailedCompileMask = 0x7;
inline constexpr uint32_t kFlagDefaultIsCell = 0x10;
inline constexpr uint32_t kFlagFunctionLibrary = 0x20;
inline constexpr uint32_t kFlagSourcesNotIntact = 0x40;
inline constexpr uint32_t kFlagDependentsNotIntact = 0x80;
inline constexpr int kFlagAttributeShift = 8;
inline constexpr uint32_t kFlagAttributeMask = 0x700;
inline constexpr uint32_t kAttributeBold = 1;
inline constexpr uint32_t kAttributeItalic = 2;
inline constexpr uint32_t kAttributeUnderline = 4;
inline constexpr uint32_t kFlagTranslationOff = 0x800;
inline constexpr uint32_t kFlagSourceIsBraille = 0x1000;
inline constexpr uint32_t kFlagOptionBit26 = 0x2000;
inline constexpr int kFlagDefaultCharacterShift = 16;
inline constexpr uint32_t kFlagDefaultCharacterMask = 0xFF0000;
// Values of the default character field.
inline constexpr uint32_t kDefaultNothing = 0;
inline constexpr uint32_t kDefaultReplacementText = 1;
inline constexpr uint32_t kDefaultItself = 27;

// Extended header.
inline constexpr std::size_t kExtendedHeaderOffset = 0x848;
inline constexpr std::size_t kExtendedHeaderSize = 100;
inline constexpr std::size_t kOffExtSize = 0x848;
inline constexpr std::size_t kOffExtFlags = 0x84C;
inline constexpr std::size_t kOffExtCodePage = 0x850;
inline constexpr std::size_t kOffExtCodeSetKind = 0x854;
inline constexpr std::size_t kOffExtRuleCodePage = 0x858;
inline constexpr std::size_t kOffExtWideBuckets = 0x85C;
inline constexpr std::size_t kOffExtReserved = 0x860;
inline constexpr std::size_t kExtReservedSize = 40;
inline constexpr std::size_t kOffExtReplacementText = 0x888;
inline constexpr std::size_t kReplacementTextSize = 8;
inline constexpr std::size_t kOffExtRecursionCount = 0x890;
inline constexpr std::size_t kOffExtRecursionOpenList = 0x894;
inline constexpr std::size_t kOffExtRecursionCloseList = 0x898;
inline constexpr std::size_t kOffExtRecursionPlaceholderList = 0x89C;
inline constexpr std::size_t kOffExtAliasCount = 0x8A0;
inline constexpr std::size_t kOffExtAliasSearchList = 0x8A4;
inline constexpr std::size_t kOffExtAliasReplaceList = 0x8A8;
inline constexpr uint32_t kExtFlagRecursionLists = 0x8;
inline constexpr uint32_t kExtFlagMathNotation = 0x10;
// Where the first section starts: right after the header(s).
inline constexpr std::size_t kFirstSectionOffset = kHeaderSize + kExtendedHeaderSize;
inline constexpr std::size_t kFirstSectionOffsetBeforeExtended = kHeaderSize;

static_assert(kExtendedHeaderOffset == kHeaderSize);
static_assert(kFirstSectionOffset == 2220);
static_assert(kOffExtReserved + kExtReservedSize == kOffExtReplacementText);
static_assert(kOffExtReplacementText + kReplacementTextSize == kOffExtRecursionCount);
static_assert(kOffExtAliasReplaceList + 4 == kExtendedHeaderOffset + kExtendedHeaderSize);

// Record sizes.
inline constexpr std::size_t kWordSize = 4;
inline constexpr std::size_t kListRuleSize = 16;
inline constexpr std::size_t kEquivalenceSize = 16;
inline constexpr std::size_t kPatternElementSize = 8;
inline constexpr std::size_t kColumnRefSize = 8;
inline constexpr std::size_t kRuleSize = 40;
inline constexpr std::size_t kConditionSize = 16;
inline constexpr std::size_t kWideBucketRecordSize = 28;
inline constexpr std::size_t kBmpBucketEntrySize = 8;
inline constexpr std::size_t kSupplementaryBucketEntrySize = 12;
inline constexpr std::size_t kTailBlockSize = 16;
// Sections are laid out on 4-byte boundaries; byte areas are padded to it.
inline constexpr std::size_t kSectionAlignment = 4;

// List rule record.
inline constexpr std::size_t kOffListRuleList = 0;
inline constexpr std::size_t kOffListRuleAlternatives = 4;
inline constexpr std::size_t kOffListRuleCount = 8;
inline constexpr std::size_t kOffListRuleMark = 12;
inline constexpr uint32_t kMarkExactly = 1;      // #
inline constexpr uint32_t kMarkAtLeast = 2;      // *
inline constexpr uint32_t kMarkExactlySame = 3;  // !
inline constexpr uint32_t kMarkAtLeastSame = 4;  // *!

// Pattern element kinds; slots of captures and parameter references.
inline constexpr int32_t kElementString = -2;
inline constexpr int32_t kElementListRule = -3;
inline constexpr int32_t kElementCaptureStart = -4;
inline constexpr int32_t kElementCaptureEnd = -5;
inline constexpr int32_t kElementParameter = -6;
inline constexpr uint32_t kParameterSlotCount = 10;

// Rule record.
inline constexpr std::size_t kOffRuleLeft = 0;
inline constexpr std::size_t kOffRuleMatch = 8;
inline constexpr std::size_t kOffRuleRight = 16;
inline constexpr std::size_t kOffRuleCellCount = 24;
inline constexpr std::size_t kOffRuleCellOffset = 28;
inline constexpr std::size_t kOffRuleAction = 32;
inline constexpr std::size_t kOffRuleStart = 36;
static_assert(kOffRuleStart + 4 == kRuleSize);
static_assert(kOffRuleRight + kColumnRefSize == kOffRuleCellCount);
// Cell counts below zero.
inline constexpr int32_t kCellsFromTextFirst = -1;
inline constexpr int32_t kCellsFromTextLast = -3;
inline constexpr int32_t kCellsFromRecursion = -4;
inline constexpr int32_t kCellsGuardMarker = -5;
// Actions at and above zero.
inline constexpr int32_t kActionBackTranslate = 0;
inline constexpr int32_t kActionSlot = 1;
inline constexpr int32_t kActionTranslateSlot = 2;
inline constexpr int32_t kActionTranslateString = 3;

// Condition record and the options word it tests.
inline constexpr uint32_t kConditionCallerMask = 0x78FFFFFF;
inline constexpr int kColumnOrderShift = 24;
inline constexpr uint32_t kColumnOrderMask = 0x7000000;
inline constexpr uint32_t kRecursionGuardBit = 0x80000000;

// Wide buckets.
inline constexpr uint32_t kFirstBmpKey = 0x100;
inline constexpr uint32_t kLastBmpKey = 0xFFFF;
inline constexpr uint32_t kFirstSupplementaryKey = 0x10000;
inline constexpr uint32_t kKeyLimit = 0x110000;
// Buckets of match columns that do not start with a literal character.
inline constexpr uint32_t kBucketLeadingPatterns = 1;
inline constexpr uint32_t kBucketTrailingPatterns = 2;

// Anchors and attribute markers: ESC followed by one byte.
inline constexpr unsigned char kEscape = 27;
inline constexpr unsigned char kAnchorStartOfParagraph = 1;
inline constexpr unsigned char kAnchorEndOfParagraph = 2;
inline constexpr unsigned char kAnchorEndOfText = 3;
inline constexpr unsigned char kAnchorFirstEmptyLine = 16;
inline constexpr unsigned char kEmptyLineAnchorCount = 10;
inline constexpr unsigned char kAnchorLimit = 64;  // codes below are anchors
inline constexpr unsigned char kMarkerBoldOn = 64;
inline constexpr unsigned char kMarkerUnderlineOff = 69;

// Whether a table string is an anchor: ESC and a code below kAnchorLimit,
// maybe followed by more text.
constexpr bool IsAnchorString(std::string_view s) {
  return s.size() >= 2 && static_cast<unsigned char>(s[0]) == kEscape &&
         static_cast<unsigned char>(s[1]) < kAnchorLimit;
}

// Whether an anchor code is one of the empty-line anchors.
constexpr bool IsEmptyLineAnchor(unsigned char code) {
  return code >= kAnchorFirstEmptyLine && code < kAnchorFirstEmptyLine + kEmptyLineAnchorCount;
}

// Whether an anchor can match as an alternative of a list rule read
// forwards (the end of a paragraph or of the text) or backwards (the start
// of a paragraph or an empty line); any other never matches there.
constexpr bool AnchorMatchesInList(unsigned char code, bool forward) {
  return forward ? code == kAnchorEndOfParagraph || code == kAnchorEndOfText
                 : code == kAnchorStartOfParagraph || IsEmptyLineAnchor(code);
}

// Cells and the dot-7 escapes inside cell sequences.
inline constexpr unsigned char kCellEscape = 0x40;
inline constexpr unsigned char kCellNewLine = 0x41;
inline constexpr unsigned char kCellNewPage = 0x42;

// Trailer directory.
inline constexpr std::size_t kTrailerDirectoryFixedSize = 8;
inline constexpr std::size_t kTrailerDirectoryEntrySize = 8;
inline constexpr uint32_t kEntryInterface = 0;
inline constexpr uint32_t kEntrySourceNames = 1;
inline constexpr uint32_t kEntryFunctionLibrary = 2;
inline constexpr uint32_t kEntryDependentNames = 3;
inline constexpr uint32_t kEntrySourceInformation = 4;
inline constexpr uint32_t kEntryDependentInformation = 5;
inline constexpr uint32_t kEntrySourceContents = 6;
inline constexpr uint32_t kEntryDependentContents = 7;
inline constexpr uint32_t kEntryPassword = 8;
inline constexpr uint32_t kEntryParameters = 9;
inline constexpr uint32_t kEntryParameterDefaults = 10;
inline constexpr uint32_t kEntryPreconversions = 11;
inline constexpr uint32_t kEntryReferences = 12;
inline constexpr uint32_t kTrailerEntryCount = 13;

// Interface entry: size, number, string count, then the terminated text.
inline constexpr std::size_t kInterfaceEntryFixedSize = 12;
// Function library record: count, ids, file name, entry point name.
inline constexpr uint32_t kMaxLibrarySettingIds = 16;
// Parameter table: mask, then the values; defaults: up to 8 words.
inline constexpr uint32_t kMaxParameterValues = 256;
inline constexpr uint32_t kParameterDefaultCount = 8;
inline constexpr std::size_t kParameterDefaultsReadSize = 4 * kParameterDefaultCount;
// Preconversion entry.
inline constexpr std::size_t kPreconversionEntrySize = 16;
inline constexpr std::size_t kOffPreconversionUnit = 0;
inline constexpr std::size_t kOffPreconversionLength = 2;
inline constexpr std::size_t kOffPreconversionString = 4;
inline constexpr std::size_t kOffPreconversionReplacement = 8;
inline constexpr std::size_t kPreconversionUnits = 4;
inline constexpr int16_t kPreconversionIgnoredLength = 4;  // this or longer never applies
static_assert(kOffPreconversionReplacement + 2 * kPreconversionUnits == kPreconversionEntrySize);
// Reference entry: id, string index. Known ids:
inline constexpr std::size_t kReferenceEntrySize = 8;
inline constexpr uint32_t kReferenceMathNotation = 10010;
inline constexpr uint32_t kReferenceMathPunctuation = 10012;
inline constexpr uint32_t kReferenceMathComparison = 10013;

// Braille code table block.
inline constexpr std::size_t kCodeTableSize = 1024;
inline constexpr std::size_t kCodeTableCellHasCharacter = 0x000;
inline constexpr std::size_t kCodeTableCharacterHasCell = 0x100;
inline constexpr std::size_t kCodeTableCellToCharacter = 0x200;
inline constexpr std::size_t kCodeTableCharacterToCell = 0x300;
inline constexpr std::size_t kCellTextBlockSize = 2048;
inline constexpr std::size_t kCellTextSlotSize = 8;
inline constexpr std::size_t kClosingWordsSize = 8;
// Before 0x30000 the code table's place is fixed from the end of the file.
inline constexpr std::size_t kOldCodeTableFromEnd = kCodeTableSize + kClosingWordsSize;
static_assert(kCellTextBlockSize == 256 * kCellTextSlotSize);
static_assert(kOldCodeTableFromEnd == 1032);

}  // namespace obc::format

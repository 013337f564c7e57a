// The source of an exception list: a small rule source made of a fixed
// preamble (description block, defines, the code set line, the lists and the
// list rule that mark word boundaries) and one rule line per exception.
//
//   -=========================================
//   -Description: ...          header lines, only the non-empty ones
//   -=========================================
//
//   - Escape Characters        groups of defines, each followed by an
//   define STARTOFPARAGRAPH    = "\d027\d001"     empty line
//   ...
//   charset = ANSI_CHARSET
//
//   list punctuation_list = [...]              (two continuation lines)
//   list end_list = [...] ... list pm_list = [...]
//
//   listrule pm = pm_list:1#
//
//   -=========================================
//   <pm;"match";pm;p1 p12;"text">              one line per entry
//
// Sources are byte text with CR LF line ends; the functions here work on the
// text, the file-level operations on top of them read and write whole files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace obc::exceptions {

struct HeaderFields {
  std::string description;
  std::string language;
  std::string author;
  std::string version;
  std::string date;
};

// One exception, in the column order of a rule: left context, match text,
// right context, cells, braille text. `cells` holds at-coded cells (0x40 plus
// dots 1-6, so a blank cell is '@'). Both contexts are "pm" for a whole-word
// exception and empty for a syllable.
struct Entry {
  std::string left;
  std::string match;
  std::string right;
  std::string cells;
  std::string text;
  bool operator==(const Entry&) const = default;
};

// Sorted by match text in descending byte order; no two entries share one.
using EntryTable = std::vector<Entry>;

inline constexpr std::string_view kLineEnd = "\r\n";

// Items 1 to 5 of the layout above: everything before the entries.
std::string ExceptionListPreamble(const HeaderFields& header, int32_t charset);

// "<left;"match";right;cells;"text">" and a line end.
std::string EntryLine(const Entry& entry);

// The entry of a line that begins with '<'; nothing when the line cannot be
// split into its five columns.
std::optional<Entry> ParseEntryLine(std::string_view line);

// Every entry line of a source, in source order; lines that cannot be split
// are left out.
EntryTable ReadEntries(std::string_view source);

// The source up to its first entry line, followed by the entries of `table`.
std::string RewriteEntries(std::string_view source, const EntryTable& table);

// The source with every header line replaced by its key, a blank and the
// value from `header`.
std::string CopySource(std::string_view source, const HeaderFields& header);

// The header fields of the leading comment lines of a source.
HeaderFields ReadHeader(std::string_view source);

// At-coded cells from their dot form ("p1 p12 p": each "p" and the dots 1-6
// after it), and back.
std::string CellsFromDots(std::string_view dots);
std::string DotsFromCells(std::string_view cells);

// Puts `entry` into the table: an entry with the same match text is
// replaced; otherwise it goes before the first entry that is smaller over
// their common length, or equal over it but shorter.
void AddOrReplaceEntry(Entry entry, EntryTable* table);

// Removes the entry whose match text is `match`; false when there is none.
bool RemoveEntry(std::string_view match, EntryTable* table);

}  // namespace obc::exceptions

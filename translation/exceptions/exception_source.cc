#include "exceptions/exception_source.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace obc::exceptions {

namespace {

constexpr std::string_view kSeparator = "-=========================================";

struct Define {
  std::string_view name;
  std::string_view value;
};

struct DefineGroup {
  std::string_view heading;
  std::vector<Define> defines;
};

const std::vector<DefineGroup>& PreambleDefines() {
  static const std::vector<DefineGroup> groups = {
      {"- Escape Characters",
       {{"STARTOFPARAGRAPH", R"("\d027\d001")"},
        {"ENDOFPARAGRAPH", R"("\d027\d002")"},
        {"ENDOFTEXT", R"("\d027\d003")"}}},
      {"- Escapes For Empty Lines",
       {{"EMPTYLINE0", R"("\d027\d016")"},
        {"EMPTYLINE1", R"("\d027\d017")"},
        {"EMPTYLINE2", R"("\d027\d018")"},
        {"EMPTYLINE3", R"("\d027\d019")"}}},
      {"- Text Attribute Prefix And Postfix",
       {{"BOLD_ON", R"("\d027\d064")"},
        {"BOLD_OFF", R"("\d027\d065")"},
        {"ITALIC_ON", R"("\d027\d066")"},
        {"ITALIC_OFF", R"("\d027\d067")"},
        {"UNDERLINE_ON", R"("\d027\d068")"},
        {"UNDERLINE_OFF", R"("\d027\d069")"}}},
      {"- Non-Printable Characters",
       {{"TAB", R"("\d009")"}, {"NEWLINE", R"("\d010")"}, {"NEWPAGE", R"("\d012")"}}},
      {"- Braille Escapes",
       {{"BRL_NEWLINE", "p7 p17"}, {"BRL_NEWPAGE", "p7 p27"}, {"BRL_p7", "p7 p7"}}},
      {"- Default Values",
       {{"ORIGINAL_TEXT", R"("\d027")"},
        {"EMPTY", R"("")"},
        {"FULL_CELL", "p123456"},
        {"SPACE", R"(" ")"}}},
      {"- Dependent Files Update Flag", {{"UPDATE", "1"}}},
      {"- Text Attribute Flags", {{"BOLD", "1"}, {"ITALIC", "2"}, {"UNDERLINE", "4"}}},
      {"- Translation",
       {{"TRANSLATION", "769"}, {"TRANSLATION_ON", "768"}, {"TRANSLATION_OFF", "769"}}},
      {"- Source", {{"SOURCE", "770"}, {"SOURCE_PRINT", "768"}, {"SOURCE_BRAILLE", "770"}}},
      {"- Braille Tables",
       {{"BRAILLETABLE", "792"},
        {"CUSTOMBRAILLE", "768"},
        {"MITBRAILLE", "776"},
        {"EUROBRAILLE", "784"}}},
      {"- Character set",
       {{"ANSI_CHARSET", "0"},
        {"GREEK_CHARSET", "161"},
        {"CHINESEBIG5_CHARSET", "136"},
        {"TURKISH_CHARSET", "162"},
        {"ARABIC_CHARSET", "178"},
        {"BALTIC_CHARSET", "186"},
        {"RUSSIAN_CHARSET", "204"},
        {"HEBREW_CHARSET", "177"},
        {"THAI_CHARSET", "222"},
        {"EE_CHARSET", "238"},
        {"UTF8_CHARSET", "65001"}}},
  };
  return groups;
}

// The name a list's character set is written with: its define when it has
// one, else its number.
std::string CharsetWord(int32_t charset) {
  for (const Define& d : PreambleDefines().back().defines) {
    if (std::to_string(charset) == d.value) return std::string(d.name);
  }
  return std::to_string(charset);
}

// The punctuation items after which a word ends; the non-ASCII ones are
// single bytes of code page 1252. Each row is one line of the list.
const std::array<std::vector<std::string_view>, 3>& PunctuationRows() {
  static const std::array<std::vector<std::string_view>, 3> rows = {{
      {",", ":", ";", ".", "!", "?", "#", "\xA3", "@", "\xA4", "$", "%"},
      {"&", "/", "{", "}", "(", ")", "[", "]", "=", "\xA7", "+", "\xA8", "^", "*", "-", "_"},
      {"|", "~", "<", ">", "\x89", "\x84", "\x93", "\x94", "\x82", "\x91", "\x92", "'", "\xB4", "`",
       "\\\"", "\\\\"},
  }};
  return rows;
}

void AppendLine(std::string* out, std::string_view line) {
  *out += line;
  *out += kLineEnd;
}

// A line of the source without its line end (LF, CR LF or a lone CR).
std::string_view StripLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

// Calls `visit` with each line of `text`, line end included.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
    if (!visit(text.substr(0, length))) return;
    text.remove_prefix(length);
  }
}

// Quoted field of an entry line: backslash and double quote as \d092, \d034.
void AppendEscaped(std::string* out, std::string_view text) {
  for (char c : text) {
    if (c == '\\') {
      *out += "\\d092";
    } else if (c == '"') {
      *out += "\\d034";
    } else {
      *out += c;
    }
  }
}

// At-coded cells as "p1 p12 p": dots in rising order, one blank between.
void AppendCells(std::string* out, std::string_view cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i != 0) *out += ' ';
    *out += 'p';
    const auto dots = static_cast<unsigned>(static_cast<unsigned char>(cells[i]) & 0x3F);
    for (unsigned dot = 0; dot < 6; ++dot) {
      if ((dots & (1u << dot)) != 0) *out += static_cast<char>('1' + dot);
    }
  }
}

// A quoted field: the text after the first double quote up to the next one,
// with its \dNNN escapes decoded; empty without an opening quote.
std::string ReadQuoted(std::string_view field) {
  std::string value;
  const std::size_t open = field.find('"');
  if (open == std::string_view::npos) return value;
  for (std::size_t i = open + 1; i < field.size(); ++i) {
    const char c = field[i];
    if (c == '"') break;
    if (c != '\\') {
      value += c;
      continue;
    }
    // "\dNNN": the last three of the escape's five characters are digits.
    int byte = 0;
    std::size_t digits = 0;
    for (std::size_t k = i + 2; k < field.size() && k < i + 5; ++k) {
      if (field[k] < '0' || field[k] > '9') break;
      byte = byte * 10 + (field[k] - '0');
      ++digits;
    }
    if (digits < 3) break;
    value += static_cast<char>(byte & 0xFF);
    i += 4;
  }
  return value;
}

// At-coded cells of a cells field: each 'p' and the dots 1-6 after it.
std::string ReadCells(std::string_view field) {
  std::string cells;
  for (std::size_t i = field.find('p'); i != std::string_view::npos; i = field.find('p', i)) {
    unsigned dots = 0;
    for (++i; i < field.size() && field[i] >= '1' && field[i] <= '6'; ++i) {
      dots |= 1u << (field[i] - '1');
    }
    cells += static_cast<char>(0x40 + dots);
  }
  return cells;
}

std::string SkipLeadingBlanks(std::string_view field) {
  const std::size_t start = field.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string() : std::string(field.substr(start));
}

struct HeaderKey {
  std::string_view key;
  std::string HeaderFields::*field;
};

constexpr std::array<HeaderKey, 5> kHeaderKeys = {{
    {"-Description:", &HeaderFields::description},
    {"-Language:", &HeaderFields::language},
    {"-Author:", &HeaderFields::author},
    {"-Version:", &HeaderFields::version},
    {"-Date:", &HeaderFields::date},
}};

// Byte comparison of two match texts over the length of the shorter.
int CompareCommon(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  return std::memcmp(a.data(), b.data(), n);
}

}  // namespace

std::string ExceptionListPreamble(const HeaderFields& header, int32_t charset) {
  std::string out;
  AppendLine(&out, kSeparator);
  for (const HeaderKey& k : kHeaderKeys) {
    const std::string& value = header.*k.field;
    if (!value.empty()) AppendLine(&out, std::string(k.key) + " " + value);
  }
  AppendLine(&out, kSeparator);
  AppendLine(&out, "");

  for (const DefineGroup& group : PreambleDefines()) {
    AppendLine(&out, group.heading);
    for (const Define& d : group.defines) {
      std::string line = "define ";
      line += d.name;
      line.append(d.name.size() < 19 ? 19 - d.name.size() : 0, ' ');
      line += " = ";
      line += d.value;
      AppendLine(&out, line);
    }
    AppendLine(&out, "");
  }

  AppendLine(&out, "charset = " + CharsetWord(charset));
  AppendLine(&out, "");

  const auto& rows = PunctuationRows();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string line = r == 0 ? "list punctuation_list = [" : "+ ";
    for (std::size_t i = 0; i < rows[r].size(); ++i) {
      if (i != 0) line += ", ";
      line += '"';
      line += rows[r][i];
      line += '"';
    }
    line += r + 1 < rows.size() ? "," : "]";
    AppendLine(&out, line);
  }
  AppendLine(&out, "list end_list = [ENDOFPARAGRAPH, ENDOFTEXT, NEWLINE, NEWPAGE]");
  AppendLine(&out,
             "list attribute_list = [BOLD_ON, BOLD_OFF, ITALIC_ON, ITALIC_OFF, UNDERLINE_ON, "
             "UNDERLINE_OFF]");
  AppendLine(&out, R"(list space_list = [" ", TAB, STARTOFPARAGRAPH, end_list])");
  AppendLine(&out, "list pm_list = [space_list, punctuation_list, attribute_list]");
  AppendLine(&out, "");
  AppendLine(&out, "listrule pm = pm_list:1#");
  AppendLine(&out, "");
  AppendLine(&out, kSeparator);
  return out;
}

std::string EntryLine(const Entry& entry) {
  std::string line = "<";
  line += entry.left;
  line += ";\"";
  AppendEscaped(&line, entry.match);
  line += "\";";
  line += entry.right;
  line += ';';
  AppendCells(&line, entry.cells);
  line += ";\"";
  AppendEscaped(&line, entry.text);
  line += "\">";
  line += kLineEnd;
  return line;
}

std::optional<Entry> ParseEntryLine(std::string_view line) {
  line = StripLineEnd(line);
  if (line.empty() || line[0] != '<') return std::nullopt;
  // The five columns end at the first four ';' and the '>' after them that
  // stand outside double quotes; inside quotes a backslash escapes.
  std::array<std::string_view, 5> fields;
  std::size_t field = 0;
  std::size_t start = 1;
  bool quoted = false;
  for (std::size_t i = 1; i < line.size() && field < 5; ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        quoted = false;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
    } else if ((c == ';' && field < 4) || (c == '>' && field == 4)) {
      fields[field++] = line.substr(start, i - start);
      start = i + 1;
    }
  }
  if (field < 5) return std::nullopt;
  Entry entry;
  entry.left = SkipLeadingBlanks(fields[0]);
  entry.match = ReadQuoted(fields[1]);
  entry.right = SkipLeadingBlanks(fields[2]);
  entry.cells = ReadCells(fields[3]);
  entry.text = ReadQuoted(fields[4]);
  return entry;
}

EntryTable ReadEntries(std::string_view source) {
  EntryTable table;
  ForEachLine(source, [&](std::string_view line) {
    if (auto entry = ParseEntryLine(line)) table.push_back(std::move(*entry));
    return true;
  });
  return table;
}

std::string RewriteEntries(std::string_view source, const EntryTable& table) {
  std::string out;
  ForEachLine(source, [&](std::string_view line) {
    if (line[0] == '<') return false;
    out += line;
    return true;
  });
  // The copy keeps the last preamble line whole even when it had no line end.
  if (!out.empty() && out.back() != '\n') out += kLineEnd;
  for (const Entry& entry : table) out += EntryLine(entry);
  return out;
}

std::string CopySource(std::string_view source, const HeaderFields& header) {
  std::string out;
  ForEachLine(source, [&](std::string_view line) {
    for (const HeaderKey& k : kHeaderKeys) {
      if (line.starts_with(k.key)) {
        out += k.key;
        out += ' ';
        out += header.*k.field;
        out += kLineEnd;
        return true;
      }
    }
    out += line;
    return true;
  });
  return out;
}

HeaderFields ReadHeader(std::string_view source) {
  HeaderFields header;
  ForEachLine(source, [&](std::string_view line) {
    if (line[0] != '-') return false;
    for (const HeaderKey& k : kHeaderKeys) {
      if (!line.starts_with(k.key)) continue;
      std::string_view value = StripLineEnd(line.substr(k.key.size()));
      value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));
      header.*k.field = std::string(value);
    }
    return true;
  });
  return header;
}

std::string CellsFromDots(std::string_view dots) { return ReadCells(dots); }

std::string DotsFromCells(std::string_view cells) {
  std::string dots;
  AppendCells(&dots, cells);
  return dots;
}

void AddOrReplaceEntry(Entry entry, EntryTable* table) {
  for (auto it = table->begin(); it != table->end(); ++it) {
    const int order = CompareCommon(it->match, entry.match);
    if (order == 0 && it->match.size() == entry.match.size()) {
      *it = std::move(entry);
      return;
    }
    if (order < 0 || (order == 0 && it->match.size() < entry.match.size())) {
      table->insert(it, std::move(entry));
      return;
    }
  }
  table->push_back(std::move(entry));
}

bool RemoveEntry(std::string_view match, EntryTable* table) {
  const auto it =
      std::find_if(table->begin(), table->end(), [&](const Entry& e) { return e.match == match; });
  if (it == table->end()) return false;
  table->erase(it);
  return true;
}

}  // namespace obc::exceptions

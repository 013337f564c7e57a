#include "format/rule_table_dump.h"

#include "base/hex.h"

#include <cstdio>
#include <vector>

namespace obc::format {

namespace {

std::string Hex(uint64_t v, int digits = 0) { return HexNumber(v, digits); }

std::string Num(int64_t v) { return std::to_string(v); }

void AppendEscapedByte(std::string& out, unsigned char c) {
  if (c == '"' || c == '\\') {
    out += '\\';
    out += static_cast<char>(c);
  } else if (c >= 0x20 && c < 0x7F) {
    out += static_cast<char>(c);
  } else {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
    out += buffer;
  }
}

std::string AnchorName(unsigned char code) {
  switch (code) {
    case kAnchorStartOfParagraph:
      return "STARTOFPARAGRAPH";
    case kAnchorEndOfParagraph:
      return "ENDOFPARAGRAPH";
    case kAnchorEndOfText:
      return "ENDOFTEXT";
    default:
      break;
  }
  if (IsEmptyLineAnchor(code)) {
    return "EMPTYLINE" + Num(code - kAnchorFirstEmptyLine);
  }
  return "ANCHOR(" + Num(code) + ")";
}

const char* MarkerName(unsigned char code) {
  static const char* const kNames[] = {"BOLD_ON",    "BOLD_OFF",     "ITALIC_ON",
                                       "ITALIC_OFF", "UNDERLINE_ON", "UNDERLINE_OFF"};
  return kNames[code - kMarkerBoldOn];
}

// Text with attribute markers as separate tokens: "ab" BOLD_ON "c".
std::string FormatText(std::string_view s) {
  std::string out;
  bool open = false;
  auto close = [&] {
    if (open) out += '"';
    open = false;
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == kEscape && i + 1 < s.size()) {
      const auto code = static_cast<unsigned char>(s[i + 1]);
      if (code >= kMarkerBoldOn && code <= kMarkerUnderlineOff) {
        close();
        if (!out.empty()) out += ' ';
        out += MarkerName(code);
        ++i;
        continue;
      }
    }
    if (!open) {
      if (!out.empty()) out += ' ';
      out += '"';
      open = true;
    }
    AppendEscapedByte(out, c);
  }
  close();
  return out.empty() ? "\"\"" : out;
}

std::string ByteCharacter(uint8_t c) {
  std::string out = "\"";
  AppendEscapedByte(out, c);
  return out + "\"";
}

std::string CellName(uint8_t cell) {
  std::string out = "p";
  for (int dot = 0; dot < 8; ++dot) {
    if ((cell >> dot) & 1) out += static_cast<char>('1' + dot);
  }
  return out;
}

// The cells as tokens, with the dot-7 escape pairs named.
std::vector<std::string> CellTokens(std::string_view cells) {
  std::vector<std::string> tokens;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const auto c = static_cast<uint8_t>(cells[i]);
    if (c == kCellEscape && i + 1 < cells.size()) {
      const auto next = static_cast<uint8_t>(cells[i + 1]);
      const char* name = next == kCellNewLine   ? "BRL_NEWLINE"
                         : next == kCellNewPage ? "BRL_NEWPAGE"
                         : next == kCellEscape  ? "BRL_p7"
                                                : nullptr;
      if (name != nullptr) {
        tokens.emplace_back(name);
        ++i;
        continue;
      }
    }
    tokens.push_back(CellName(c));
  }
  return tokens;
}

std::string FlagNames(uint32_t flags) {
  std::string out;
  auto add = [&out](const std::string& name) { out += " " + name; };
  if ((flags & kFlagsFailedCompileMask) == kFlagsFailedCompileMask) {
    add("FAILED_COMPILE");
  } else {
    if (flags & kFlagBucketIndexValid) add("BUCKET_INDEX_VALID");
    switch (flags & kFlagCodeTableMask) {
      case kCodeTableNorthAmerican:
        add("CODE_TABLE_NORTH_AMERICAN");
        break;
      case kCodeTableEuropean:
        add("CODE_TABLE_EUROPEAN");
        break;
      default:
        add("CODE_TABLE_OWN");
        break;
    }
  }
  if (flags & kFlagDefaultIsCell) add("DEFAULT_IS_CELL");
  if (flags & kFlagFunctionLibrary) add("FUNCTION_LIBRARY");
  if (flags & kFlagSourcesNotIntact) add("SOURCES_NOT_INTACT");
  if (flags & kFlagDependentsNotIntact) add("DEPENDENTS_NOT_INTACT");
  const uint32_t attributes = (flags & kFlagAttributeMask) >> kFlagAttributeShift;
  if (attributes & kAttributeBold) add("BOLD");
  if (attributes & kAttributeItalic) add("ITALIC");
  if (attributes & kAttributeUnderline) add("UNDERLINE");
  if (flags & kFlagTranslationOff) add("TRANSLATION_OFF");
  if (flags & kFlagSourceIsBraille) add("SOURCE_BRAILLE");
  if (flags & kFlagOptionBit26) add("OPTION_BIT_26");
  const uint32_t unknown = flags & 0xFF00C008;
  if (unknown != 0) add("UNKNOWN_BITS=" + Hex(unknown));
  const uint32_t d = (flags & kFlagDefaultCharacterMask) >> kFlagDefaultCharacterShift;
  switch (d) {
    case kDefaultNothing:
      add("DEFAULT_CHARACTER=NOTHING");
      break;
    case kDefaultReplacementText:
      add("DEFAULT_CHARACTER=REPLACEMENT_TEXT");
      break;
    case kDefaultItself:
      add("DEFAULT_CHARACTER=ITSELF");
      break;
    default:
      add("DEFAULT_CHARACTER=" + ByteCharacter(static_cast<uint8_t>(d)));
      break;
  }
  return out;
}

const char* ColumnOrderName(const Condition& c) {
  static const char* const kNames[] = {"default", "%LTR", "%RTL", "%TLR",
                                       "%TRL",    "%LRT", "%RLT", "default"};
  return kNames[((c.test_mask & c.test_value) & kColumnOrderMask) >> kColumnOrderShift];
}

const char* MarkName(uint32_t mark) {
  switch (mark) {
    case kMarkExactly:
      return "#";
    case kMarkAtLeast:
      return "*";
    case kMarkExactlySame:
      return "!";
    case kMarkAtLeastSame:
      return "*!";
    default:
      return "none";
  }
}

std::string SlotName(int64_t slot) { return "@" + Num(slot + 1); }

class Dumper {
 public:
  Dumper(const RuleTableView& t, const DumpOptions& o) : t_(t), o_(o) {}

  std::string Run() {
    Header();
    if (o_.offsets) Layout();
    Extended();
    Strings();
    Lists();
    ListRules();
    Cells();
    Equivalences();
    Elements();
    Rules("context", t_.context_rule_count(), true);
    Rules("match", t_.match_rule_count(), false);
    Buckets();
    Info();
    TrailerEntries();
    CodeTable();
    return std::move(out_);
  }

 private:
  void Line(int indent, const std::string& text) {
    out_.append(static_cast<std::size_t>(2 * indent), ' ');
    out_ += text;
    out_ += '\n';
  }

  std::string Str(uint32_t index) const { return FormatTableString(t_.string(index)); }

  std::string Literal(uint32_t first, uint32_t count) const {
    std::string out;
    for (uint32_t i = 0; i < count; ++i) {
      if (i > 0) out += " + ";
      out += Str(first + i);
    }
    return out;
  }

  std::string Element(const PatternElement& e) const {
    switch (e.kind) {
      case kElementString:
        return Str(static_cast<uint32_t>(e.argument));
      case kElementListRule:
        return "listrule " + Num(e.argument);
      case kElementCaptureStart:
        return "{" + SlotName(e.argument);
      case kElementCaptureEnd:
        return "}";
      case kElementParameter:
        return SlotName(e.argument);
      default:
        return "unknown(kind " + Num(e.kind) + ", argument " + Num(e.argument) + ")";
    }
  }

  std::string Column(ColumnRef c) const {
    switch (t_.column_kind(c)) {
      case ColumnKind::kEmpty:
        return "-";
      case ColumnKind::kLiteral:
        return Literal(c.start, RuleTableView::column_length(c));
      case ColumnKind::kPattern:
        break;
    }
    std::string out = "[";
    for (uint32_t i = 0; i < RuleTableView::column_length(c); ++i) {
      if (i > 0) out += ' ';
      out += Element(t_.pattern_element(c.start + i));
    }
    return out + "]";
  }

  void Header() {
    Line(0, "header");
    Line(1, "magic " + Hex(kMagic, 8));
    Line(1, "version " + Hex(t_.version()));
    Line(1, "charset " + Num(t_.charset()));
    Line(1, "flags " + Hex(t_.flags(), 8) + FlagNames(t_.flags()));
  }

  void Layout() {
    const RuleTableView::Layout l = t_.layout();
    Line(0, "layout");
    auto at = [&](const char* name, uint32_t offset) {
      Line(1, std::string(name) + " " + Hex(offset));
    };
    at("string offset table", l.string_offsets);
    at("string pool", l.string_pool);
    at("list index", l.list_index);
    at("list member table", l.list_members);
    at("list rule table", l.list_rules);
    at("cell string table", l.cell_strings);
    at("cell pool", l.cell_pool);
    at("equivalence table", l.equivalences);
    at("pattern element table", l.pattern_elements);
    at("context rules", l.context_rules);
    at("match rules", l.match_rules);
    at("context conditions", l.context_conditions);
    at("match conditions", l.match_conditions);
    Line(1, "info text " + Hex(l.info_text) + " (" + Num(l.info_length) + " bytes)");
    if (t_.has_extended_header()) {
      at("wide bucket record", l.wide_record);
      at("BMP bucket table", l.bmp_table);
      at("supplementary bucket table", l.supplementary_table);
    }
    at("tail block", l.tail_block);
    if (t_.version() >= kVersionCodeTable) {
      Line(1, "trailer " + Hex(l.trailer) + " (" + Num(l.trailer_size) + " bytes)");
      at("braille code table", t_.code_table_offset());
    }
    Line(1, "file size " + Num(static_cast<int64_t>(t_.file().size())));
  }

  void Extended() {
    if (!t_.has_extended_header()) return;
    Line(0, "extended header");
    Line(1, "size " + Num(t_.extended_word(kOffExtSize)));
    std::string flags = "flags " + Hex(t_.extended_flags(), 8);
    if (t_.extended_flags() & kExtFlagRecursionLists) flags += " RECURSION_LISTS";
    if (t_.extended_flags() & kExtFlagMathNotation) flags += " MATH_NOTATION";
    Line(1, flags);
    Line(1, "code page " + Num(t_.extended_word(kOffExtCodePage)));
    Line(1, "code set kind " + Num(t_.extended_word(kOffExtCodeSetKind)));
    Line(1, "rule code page " + Num(t_.rule_code_page()));
    Line(1, "replacement text " + FormatText(t_.replacement_text()));
    if (t_.version() >= kVersionRecursion) {
      Line(1, "recursion " + Num(t_.recursion_count()) + " opening list " +
                  Num(t_.extended_word(kOffExtRecursionOpenList)) + " closing list " +
                  Num(t_.extended_word(kOffExtRecursionCloseList)) + " placeholder list " +
                  Num(t_.extended_word(kOffExtRecursionPlaceholderList)));
    }
    if (t_.version() >= kVersionAlias) {
      Line(1, "alias " + Num(t_.alias_count()) + " search list " +
                  Num(t_.extended_word(kOffExtAliasSearchList)) + " replacement list " +
                  Num(t_.extended_word(kOffExtAliasReplaceList)));
    }
  }

  void Strings() {
    Line(0, "strings " + Num(t_.string_count()));
    for (uint32_t i = 0; i < t_.string_count(); ++i) Line(1, Num(i) + " " + Str(i));
  }

  void Lists() {
    Line(0, "lists " + Num(t_.list_count()));
    for (uint32_t l = 0; l < t_.list_count(); ++l) {
      std::string line = Num(l) + " (" + Num(t_.list_length(l)) + ")";
      for (uint32_t j = 0; j < t_.list_length(l); ++j) {
        const uint32_t s = t_.list_member(l, j);
        line += " #" + Num(s) + " " + Str(s);
      }
      Line(1, line);
    }
  }

  void ListRules() {
    Line(0, "list rules " + Num(t_.list_rule_count()));
    for (uint32_t i = 0; i < t_.list_rule_count(); ++i) {
      const ListRule r = t_.list_rule(i);
      Line(1, Num(i) + " list " + Num(r.list) + " alternatives " + Num(r.alternatives) + " count " +
                  Num(r.count) + " mark " + MarkName(r.mark) + " (" + Num(r.mark) + ")");
    }
  }

  void Cells() {
    Line(0, "cell strings " + Num(t_.cell_string_count()));
    for (uint32_t i = 0; i < t_.cell_string_count(); ++i) {
      Line(1, Num(i) + " at " + Num(t_.cell_string(i)));
    }
    const std::string_view pool = t_.cell_pool();
    Line(0, "cell pool " + Num(static_cast<int64_t>(pool.size())) + " bytes");
    // Sixteen cells to a line, each line led by the pool offset of its
    // first cell; an escape pair stays on one line.
    std::size_t offset = 0;
    while (offset < pool.size()) {
      std::string line = Num(static_cast<int64_t>(offset)) + ":";
      for (int n = 0; n < 16 && offset < pool.size(); ++n) {
        const std::size_t take =
            static_cast<uint8_t>(pool[offset]) == kCellEscape && offset + 1 < pool.size() ? 2 : 1;
        const std::vector<std::string> tokens = CellTokens(pool.substr(offset, take));
        for (const std::string& token : tokens) line += " " + token;
        offset += take;
      }
      Line(1, line);
    }
  }

  void Equivalences() {
    Line(0, "equivalences " + Num(t_.equivalence_count()));
    for (uint32_t i = 0; i < t_.equivalence_count(); ++i) {
      const Equivalence e = t_.equivalence(i);
      Line(1, Num(i) + " list " + Num(e.list_a) + " (" + Num(e.count_a) + ") = list " +
                  Num(e.list_b) + " (" + Num(e.count_b) + ")");
    }
  }

  void Elements() {
    Line(0, "pattern elements " + Num(t_.pattern_element_count()));
    for (uint32_t i = 0; i < t_.pattern_element_count(); ++i) {
      Line(1, Num(i) + " " + Element(t_.pattern_element(i)));
    }
    if (t_.unknown_element_count() > 0) {
      Line(1, "unknown kinds " + Num(t_.unknown_element_count()));
    }
  }

  std::string CellsOf(const Rule& r) const {
    if (r.cell_count > 0) {
      std::string out;
      for (const std::string& token : CellTokens(t_.cells(r))) out += token + " ";
      return out + "(" + Num(r.cell_count) + " at " + Num(r.cell_offset) + ")";
    }
    switch (r.cell_count) {
      case 0:
        return "-";
      case kCellsFromRecursion:
        return "from the recursive translation (-4)";
      case kCellsGuardMarker:
        return "guard marker (-5)";
      default:
        return "from the text (" + Num(r.cell_count) + ")";
    }
  }

  std::string TextOf(const Rule& r) const {
    if (r.action < 0) return Literal(r.start, static_cast<uint32_t>(-int64_t{r.action}));
    switch (r.action) {
      case kActionSlot:
        return "slot " + SlotName(r.start);
      case kActionTranslateSlot:
        return "translate slot " + SlotName(r.start);
      case kActionTranslateString:
        return "translate string " + Num(r.start) + " " + Str(r.start);
      case kActionBackTranslate:
        return "back-translation";
      default:
        return "back-translation (action " + Num(r.action) + ")";
    }
  }

  void Rules(const char* kind, uint32_t count, bool context) {
    Line(0, std::string(kind) + " rules " + Num(count));
    for (uint32_t i = 0; i < count; ++i) {
      const Rule r = context ? t_.context_rule(i) : t_.match_rule(i);
      Line(1, std::string(kind) + " rule " + Num(i));
      Line(2, "left: " + Column(r.left));
      Line(2, "match: " + Column(r.match));
      Line(2, "right: " + Column(r.right));
      Line(2, "cells: " + CellsOf(r));
      Line(2, "text: " + TextOf(r));
      const Condition& c = r.condition;
      Line(2, "test: mask " + Hex(c.test_mask, 8) + " value " + Hex(c.test_value, 8) + " order " +
                  ColumnOrderName(c));
      Line(2, "set: mask " + Hex(c.set_mask, 8) + " value " + Hex(c.set_value, 8));
    }
  }

  static std::string Range(BucketRange r) {
    return "rules " + Num(r.first) + " ... " + Num(r.first + r.count - 1) + " (" + Num(r.count) +
           ")";
  }

  void Buckets() {
    Line(0, std::string("buckets") + (t_.bucket_index_valid() ? "" : " (index not valid)"));
    for (uint32_t c = 0; c < kNarrowBucketCount; ++c) {
      const BucketRange r = t_.narrow_bucket(c);
      if (r.count == 0) continue;
      std::string key = c == kBucketLeadingPatterns    ? " leading patterns"
                        : c == kBucketTrailingPatterns ? " trailing patterns"
                        : c >= 0x20 && c < 0x7F ? " " + ByteCharacter(static_cast<uint8_t>(c))
                                                : "";
      Line(1, "key " + Hex(c, 2) + key + " " + Range(r));
    }
    if (t_.bmp_bucket_count() > 0) {
      Line(1, "BMP table keys " + Hex(t_.bmp_lowest_key(), 4) + " ... " +
                  Hex(t_.bmp_lowest_key() + t_.bmp_bucket_count() - 1, 4) + ", " +
                  Num(t_.bmp_buckets_written()) + " written");
      for (uint32_t i = 0; i < t_.bmp_bucket_count(); ++i) {
        const BucketRange r = t_.bmp_bucket(i);
        if (r.count > 0) Line(1, "key " + Hex(t_.bmp_lowest_key() + i, 4) + " " + Range(r));
      }
    }
    for (uint32_t i = 0; i < t_.supplementary_bucket_count(); ++i) {
      const KeyedBucket b = t_.supplementary_bucket(i);
      Line(1, "key " + Hex(b.key, 5) + " " + (b.rules.count > 0 ? Range(b.rules) : "no rules"));
    }
  }

  void Info() {
    if (!t_.has_info_text()) return;
    const std::string_view text = t_.info_text();
    Line(0, "info text " + Num(static_cast<int64_t>(text.size())) + " bytes");
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      Line(1, FormatText(text.substr(start, end - start)));
      start = end + 1;
    }
  }

  void Raw(uint32_t k, const char* name) {
    const le::ByteView e = t_.trailer_entry(k);
    std::string line = Num(k) + " " + name + " " + Num(static_cast<int64_t>(e.size())) + " bytes";
    if (e.size() > 0) line += ":";
    for (std::size_t i = 0; i < e.size() && i < 32; ++i) {
      char buffer[4];
      std::snprintf(buffer, sizeof buffer, " %02X", e.data()[i]);
      line += buffer;
    }
    if (e.size() > 32) line += " ...";
    Line(1, line);
  }

  void TrailerEntries() {
    if (t_.version() < kVersionCodeTable) return;
    const uint32_t n = t_.trailer_entry_count();
    Line(0, "trailer " + Num(n) + " entries");
    for (uint32_t k = 0; k < n; ++k) {
      if (o_.offsets) {
        Line(1, "entry " + Num(k) + " at " + Hex(t_.trailer_entry_offset(k)) + " size " +
                    Num(static_cast<int64_t>(t_.trailer_entry(k).size())));
      }
    }
    for (uint32_t k = 0; k < n; ++k) Entry(k);
  }

  void Entry(uint32_t k) {
    switch (k) {
      case kEntryInterface: {
        const std::vector<InterfaceEntryView> entries = t_.interface_entries();
        Line(1, "0 interface entries " + Num(static_cast<int64_t>(entries.size())));
        for (const InterfaceEntryView& e : entries) {
          std::string setting;
          if (e.number < 0) {
            setting = "parameter " + SlotName(-int64_t{e.number} - 1);
          } else {
            setting = "mask " + Hex(static_cast<uint32_t>(e.number) & 0xFF, 2) + " byte " +
                      Num((e.number >> 8) & 3);
          }
          Line(2, "number " + Num(e.number) + " (" + setting + ") strings " + Num(e.string_count) +
                      " " + FormatText(e.text));
        }
        return;
      }
      case kEntryFunctionLibrary: {
        const auto library = t_.function_library();
        if (!library) {
          Line(1, "2 function library none");
          return;
        }
        std::string line = "2 function library " + FormatText(library->file_name) + " entry " +
                           FormatText(library->entry_point) + " settings";
        for (uint32_t i = 0; i < library->setting_id_count; ++i) {
          line += " " + Num(library->setting_ids[i]);
        }
        Line(1, line);
        return;
      }
      case kEntryParameters: {
        if (!t_.has_parameters()) {
          Line(1, "9 parameters none");
          return;
        }
        std::string line = "9 parameters mask " + Hex(t_.parameter_mask(), 8) + " values " +
                           Num(t_.parameter_value_count()) + ":";
        for (uint32_t i = 0; i < t_.parameter_value_count(); ++i) {
          line += " " + Num(t_.parameter_value(i));
        }
        Line(1, line);
        return;
      }
      case kEntryParameterDefaults: {
        std::string line = "10 parameter defaults " + Num(t_.parameter_default_count());
        if (t_.parameter_default_count() > 0) line += ":";
        for (uint32_t i = 0; i < t_.parameter_default_count(); ++i) {
          line += " " + Num(t_.parameter_default(i));
        }
        Line(1, line);
        return;
      }
      case kEntryPreconversions:
        Line(1, "11 preconversions " + Num(t_.preconversion_count()));
        for (uint32_t i = 0; i < t_.preconversion_count(); ++i) {
          const Preconversion p = t_.preconversion(i);
          std::string line = "U+" + Hex(p.unit, 4).substr(2) + " length " + Num(p.length) +
                             " string " + Num(p.string_index) + " " + Str(p.string_index) + " ->";
          for (uint16_t u : p.replacement) {
            if (u == 0) break;
            line += " U+" + Hex(u, 4).substr(2);
          }
          Line(2, line);
        }
        return;
      case kEntryReferences:
        Line(1, "12 references " + Num(t_.reference_count()));
        for (uint32_t i = 0; i < t_.reference_count(); ++i) {
          const Reference r = t_.reference(i);
          Line(2, Num(r.id) + " string " + Num(r.string_index) + " " + Str(r.string_index));
        }
        return;
      case kEntrySourceNames:
        return Raw(k, "source names");
      case kEntryDependentNames:
        return Raw(k, "dependent file names");
      case kEntrySourceInformation:
        return Raw(k, "source information");
      case kEntryDependentInformation:
        return Raw(k, "dependent file information");
      case kEntrySourceContents:
        return Raw(k, "source contents");
      case kEntryDependentContents:
        return Raw(k, "dependent file contents");
      case kEntryPassword:
        return Raw(k, "password");
      default:
        return Raw(k, "unknown entry");
    }
  }

  void CodeTable() {
    if (!t_.has_code_table()) return;
    const le::ByteView c = t_.code_table();
    Line(0, "braille code table");
    for (std::size_t d = 0; d < 256; ++d) {
      const uint8_t flag = c.data()[kCodeTableCellHasCharacter + d];
      if (flag == 0) continue;
      std::string line = "cell " + CellName(static_cast<uint8_t>(d)) + " -> " +
                         ByteCharacter(c.data()[kCodeTableCellToCharacter + d]);
      if (flag != 1) line += " (flag " + Num(flag) + ")";
      Line(1, line);
    }
    for (std::size_t ch = 0; ch < 256; ++ch) {
      const uint8_t flag = c.data()[kCodeTableCharacterHasCell + ch];
      if (flag == 0) continue;
      std::string line = "character " + ByteCharacter(static_cast<uint8_t>(ch)) + " -> " +
                         CellName(c.data()[kCodeTableCharacterToCell + ch]);
      if (flag != 1) line += " (flag " + Num(flag) + ")";
      Line(1, line);
    }
    if (!t_.has_cell_texts()) return;
    Line(0, "cell texts");
    for (uint32_t d = 0; d < 256; ++d) {
      const std::string_view text = t_.cell_text(static_cast<uint8_t>(d));
      if (!text.empty()) Line(1, CellName(static_cast<uint8_t>(d)) + " " + FormatText(text));
    }
  }

  const RuleTableView& t_;
  const DumpOptions& o_;
  std::string out_;
};

}  // namespace

std::string FormatTableString(std::string_view s) {
  if (IsAnchorString(s)) {
    std::string out = AnchorName(static_cast<unsigned char>(s[1]));
    if (s.size() > 2) out += " " + FormatText(s.substr(2));
    return out;
  }
  return FormatText(s);
}

std::string FormatCells(std::string_view cells) {
  std::string out;
  for (const std::string& token : CellTokens(cells)) {
    if (!out.empty()) out += ' ';
    out += token;
  }
  return out;
}

std::string DumpRuleTable(const RuleTableView& table, const DumpOptions& options) {
  return Dumper(table, options).Run();
}

}  // namespace obc::format

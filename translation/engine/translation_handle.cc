#include "engine/translation_handle.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iterator>
#include <new>
#include <system_error>
#include <vector>

#include "base/file_bytes.h"
#include "base/little_endian.h"
#include "codesets/charset_pairs.h"
#include "embedded/function_library_retry.h"
#include "engine/default_treatment.h"
#include "engine/rule_output.h"
#include "format/embedded_contents_removal.h"
#include "format/option_string.h"
#include "frame/user_messages.h"
#include "math/math_rewrite.h"
#include "platform/paths.h"

namespace obc {

namespace {

using format::RuleTableView;

constexpr uint32_t kCodeSetKindSingleByte = 1;
constexpr uint32_t kCodeSetKindSingleByteToo = 8;

void WarnNotRuleFile(std::string_view path) {
  std::string text = "The specified file, ";
  text += path;
  text += ", is not a valid binary rule file.";
  ShowWarning(text);
}

// Every handle made and not yet closed, so that a file can be asked about
// while it is loaded. Never destroyed: the library's unload closes the last
// handle after the program's static objects are gone.
std::vector<TranslationHandle*>& OpenHandles() {
  static auto* const handles = new std::vector<TranslationHandle*>();
  return *handles;
}

TranslationHandle* NewHandle() {
  OpenHandles().reserve(OpenHandles().size() + 1);  // so that the push cannot throw
  auto* handle = new TranslationHandle();
  OpenHandles().push_back(handle);
  const HandleTemplate& t = State().handle_template;
  handle->record_size = t.record_size;
  handle->record_version = t.record_version;
  handle->options_sink = t.options_sink != nullptr ? t.options_sink : &State().options_word;
  // The slots grow with what rules capture into them and keep their room.
  return handle;
}

void ApplyOptionString(TranslationHandle* handle, const char* options, uint32_t* options_word) {
  if (options == nullptr || *options == '\0') {
    State().options_word = 0;
    *options_word = 0;
    return;
  }
  const OptionString parsed = ParseOptionString(options);
  *options_word = parsed.options_word.value_or(0);
  const uint32_t process_part = *options_word & kProcessOptionsMask;
  *handle->options_sink = process_part;
  State().options_word = process_part;
  for (std::size_t n = 1; n <= 9; ++n) {
    if (!parsed.parameters[n]) continue;
    std::string value = *parsed.parameters[n];
    if (value.size() >= kSlotSize) value.resize(kSlotSize - 1);
    handle->state.slots[n - 1] = value;
    handle->state.saved[n - 1] = value;
  }
}

// The text a column stands for when braille maps are derived from the rules:
// a literal's strings one after another; a pattern's leading string elements
// (capture brackets and anchors read no text and are passed over). A list, a
// parameter reference or any other element ends the text there: what it
// matches is not known before translation, so no later byte could be paired
// with its cell.
std::string ColumnText(const RuleTableView& view, format::ColumnRef column) {
  std::string text;
  const uint32_t n = RuleTableView::column_length(column);
  const format::ColumnKind kind = view.column_kind(column);
  if (kind == format::ColumnKind::kLiteral) {
    for (uint32_t i = 0; i < n; ++i) text += view.string(column.start + i);
    return text;
  }
  if (kind != format::ColumnKind::kPattern) return text;
  for (uint32_t i = 0; i < n; ++i) {
    const format::PatternElement e = view.pattern_element(column.start + i);
    if (e.kind == format::kElementCaptureStart || e.kind == format::kElementCaptureEnd) continue;
    if (e.kind != format::kElementString || e.argument < 0 ||
        static_cast<uint32_t>(e.argument) >= view.string_count()) {
      break;
    }
    const std::string_view s = view.string(static_cast<uint32_t>(e.argument));
    if (!format::IsAnchorString(s)) text += s;
  }
  return text;
}

void DeriveMapsFromRules(PreparedTable* table) {
  const RuleTableView& view = table->view;
  // Texts in UTF-8 where the rules are (a double-byte source's are too).
  const bool utf8_texts = view.version() >= format::kVersionExtendedHeader && table->reads_utf8;
  auto derive = [&](const format::Rule& rule) {
    std::string text;
    if (rule.action < 0) {
      text = ColumnText(view, {rule.action, rule.start});
    } else if (rule.action == format::kActionTranslateString) {
      text = view.string(rule.start);
    } else if (rule.action == 0 || rule.action > format::kActionTranslateString) {
      text = ColumnText(view, rule.match);
    }
    DeriveFromRule(text, view.cells(rule), utf8_texts, &table->braille);
  };
  for (uint32_t i = 0; i < view.match_rule_count(); ++i) derive(view.match_rule(i));
  for (uint32_t i = 0; i < view.context_rule_count(); ++i) derive(view.context_rule(i));
}

void BuildCharacterMaps(TranslationHandle* handle) {
  handle->has_character_maps = true;
  handle->byte_to_utf16.fill(u'?');
  handle->utf16_to_byte.assign(0x10000, '?');
  for (const codesets::CharsetPair& pair :
       codesets::SelectCharsetPairs(static_cast<int32_t>(handle->charset))) {
    if (pair.code == 0 && pair.unicode == 0) break;
    if (pair.code > 0xFF || pair.unicode > 0xFFFF) continue;
    handle->byte_to_utf16[pair.code] = static_cast<char16_t>(pair.unicode);
    handle->utf16_to_byte[pair.unicode] = static_cast<uint8_t>(pair.code);
  }
}

std::vector<std::string_view> ListStrings(const RuleTableView& view, uint32_t list,
                                          uint32_t count) {
  std::vector<std::string_view> strings;
  if (list >= view.list_count()) return strings;
  for (uint32_t j = 0; j < count; ++j) strings.push_back(view.string(view.list_member(list, j)));
  return strings;
}

void BindFunctionLibrary(TranslationHandle* handle, PreparedTable* table) {
  const RuleTableView& view = table->view;
  const std::optional<format::FunctionLibraryView> record = view.function_library();
  if (!record) return;
  const std::vector<format::InterfaceEntryView> settings = view.interface_entries();
  for (uint32_t i = 0; i < record->setting_id_count; ++i) {
    const uint32_t id = record->setting_ids[i];
    const bool known = std::any_of(settings.begin(), settings.end(), [id](const auto& entry) {
      return entry.number >= 1 && static_cast<uint32_t>(entry.number) == id;
    });
    table->library_ids.push_back(id);
    table->library_id_known.push_back(known);
  }
  const std::string entry(record->entry_point);
  // The library beside the table, or else the table's own embedded copy.
  table->library =
      embedded::LoadFunctionLibraryOrExtract(table->path, record->file_name, entry.c_str());
  if (view.has_parameters()) {
    handle->parameter_mask = view.parameter_mask();
    handle->parameter_count = view.parameter_value_count();
    handle->parameter_values.clear();
    for (uint32_t k = 0; k < handle->parameter_count; ++k) {
      handle->parameter_values.push_back(view.parameter_value(k));
    }
    handle->parameter_defaults.fill(handle->parameter_count > 0 ? view.parameter_value(0) : 0);
    for (uint32_t k = 0; k < view.parameter_default_count() && k < 8; ++k) {
      handle->parameter_defaults[k] = view.parameter_default(k);
    }
  }
}

// Steps after the file is read and validated.
void PrepareTable(TranslationHandle* handle, PreparedTable* table, uint32_t options_word) {
  const RuleTableView& view = table->view;
  table->flags = view.flags();
  table->extended_flags = view.extended_flags();
  table->utf8_rules = view.rule_code_page() == format::kUtf8Charset;
  table->reads_utf8 =
      view.charset() == format::kUtf8Charset || (view.has_extended_header() && table->utf8_rules);

  // The table's own code table, remembered for when no built-in one is chosen.
  bool code_table_applied = false;
  if (view.has_code_table()) {
    le::ByteView cell_texts;
    if (view.has_cell_texts()) {
      cell_texts = view.file().Sub(view.code_table_offset() + format::kCodeTableSize,
                                   format::kCellTextBlockSize);
    }
    code_table_applied = ApplyCodeTable(view.code_table(), cell_texts, &table->braille);
  }

  if ((table->load_flags & kLoadRuleFile) == kLoadRuleFile) handle->parameter_count = 0;
  if ((table->flags & format::kFlagFunctionLibrary) != 0) BindFunctionLibrary(handle, table);

  // Fold maps.
  const bool multi_byte =
      view.version() >= format::kVersionExtendedHeader &&
      view.extended_word(format::kOffExtCodeSetKind) != kCodeSetKindSingleByte &&
      view.extended_word(format::kOffExtCodeSetKind) != kCodeSetKindSingleByteToo;
  std::vector<EquivalentTexts> pairs;
  for (uint32_t e = 0; e < view.equivalence_count(); ++e) {
    const format::Equivalence eq = view.equivalence(e);
    const uint32_t n = std::min(eq.count_a, eq.count_b);
    for (uint32_t k = 0; k < n; ++k) {
      pairs.push_back({view.string(view.list_member(eq.list_a, k)),
                       view.string(view.list_member(eq.list_b, k))});
    }
  }
  table->fold = BuildFoldMaps(pairs, multi_byte);
  table->fold_bytewise = !multi_byte || table->fold.pairs.empty();
  table->fold_identity = table->fold_bytewise;
  for (std::size_t c = 0; c < 256; ++c) {
    if (table->fold.fold[c] != c) table->fold_identity = false;
  }

  // Options bits 27-28 choose the code table, bits 24-26 become flags 11-13.
  const uint32_t code_choice = (options_word >> 27) & 3;
  if (code_choice != 0) {
    table->flags = (table->flags & ~format::kFlagCodeTableMask) | (code_choice << 1);
  }
  table->flags = (table->flags & ~0x3800u) | (((options_word >> 24) & 7) << 11);

  // Braille maps.
  const uint32_t choice = table->flags & format::kFlagCodeTableMask;
  if (choice == format::kCodeTableNorthAmerican) {
    LoadBuiltInCodeTable(BuiltInCodeTable::kNorthAmerican, &table->braille);
  } else if (choice == format::kCodeTableEuropean) {
    LoadBuiltInCodeTable(BuiltInCodeTable::kEuropean, &table->braille);
  } else if (!code_table_applied) {
    table->braille.Clear();
    DeriveMapsFromRules(table);
  }
  table->cells.maps = &table->braille;
  table->cells.utf8_texts = view.version() >= format::kVersionExtendedHeader && table->reads_utf8;

  // Character maps of the handle.
  handle->charset = view.charset();
  if (handle->charset != format::kUtf8Charset) BuildCharacterMaps(handle);

  for (uint32_t i = 0; i < view.preconversion_count(); ++i) {
    table->preconversions.push_back(view.preconversion(i));
  }
  if (view.has_recursion_lists()) {
    const uint32_t count = view.recursion_count();
    table->recursion_open =
        ListStrings(view, view.extended_word(format::kOffExtRecursionOpenList), count);
    table->recursion_close =
        ListStrings(view, view.extended_word(format::kOffExtRecursionCloseList), count);
    table->recursion_placeholder =
        ListStrings(view, view.extended_word(format::kOffExtRecursionPlaceholderList), count);
  }
  const uint32_t search_list = view.extended_word(format::kOffExtAliasSearchList);
  const uint32_t replace_list = view.extended_word(format::kOffExtAliasReplaceList);
  if (view.alias_count() != 0 && search_list != 0 && replace_list != 0) {
    const auto search = ListStrings(view, search_list, view.alias_count());
    const auto replace = ListStrings(view, replace_list, view.alias_count());
    for (std::size_t i = 0; i < search.size() && i < replace.size(); ++i) {
      table->aliases.push_back({std::string(search[i]), std::string(replace[i])});
    }
  }

  // The math flag and lists.
  if (const auto notation = view.FindReference(format::kReferenceMathNotation)) {
    if (math::NotationTurnsMathOn(view.string(*notation))) {
      table->extended_flags |= format::kExtFlagMathNotation;
    }
  }
  const math::StringAt string_at = [&view](uint32_t index) -> std::optional<std::string_view> {
    if (index >= view.string_count()) return std::nullopt;
    return view.string(index);
  };
  if (const auto entry = view.FindReference(format::kReferenceMathPunctuation)) {
    table->math.punctuation = math::ReadReferenceList(*entry, string_at);
  }
  if (const auto entry = view.FindReference(format::kReferenceMathComparison)) {
    table->math.comparison = math::ReadReferenceList(*entry, string_at);
  }

  const uint32_t rule_count = view.match_rule_count();
  table->match_candidates.assign(rule_count, {});
  table->match_rules.resize(rule_count);
  table->single_literal.assign(rule_count, std::string_view());
  table->context_rules.resize(view.context_rule_count());
  for (uint32_t i = 0; i < view.context_rule_count(); ++i) {
    table->context_rules[i] = view.context_rule(i);
  }
  const bool folds = (table->load_flags & kLoadFold) != 0;
  const auto is_anchor = format::IsAnchorString;
  for (uint32_t i = 0; i < rule_count; ++i) {
    const format::Rule rule = view.match_rule(i);
    table->match_rules[i] = rule;
    PreparedTable::MatchCandidate& c = table->match_candidates[i];
    c.test_mask = rule.condition.test_mask & format::kConditionCallerMask;
    c.test_value = rule.condition.test_value & c.test_mask;
    const format::ColumnRef match = rule.match;
    const format::ColumnKind kind = view.column_kind(match);
    const uint32_t n = RuleTableView::column_length(match);
    // The string a match of the column begins with: a literal's first
    // non-empty string (within the concatenation limit), or a pattern's
    // first element that reads text when it is a non-empty string. A pattern
    // of one string element matches as a literal of that string does.
    std::string_view first;
    if (kind == format::ColumnKind::kLiteral) {
      if (n == 1) {
        const std::string_view s = view.string(match.start);
        if (!is_anchor(s) && s.size() <= kLiteralConcatLimit) {
          table->single_literal[i] = s;
          c.has_single_literal = true;
        }
      }
      for (uint32_t k = 0; k < n; ++k) {
        const std::string_view s = view.string(match.start + k);
        if (s.empty()) continue;
        if (s.size() <= kLiteralConcatLimit) first = s;
        break;
      }
    } else if (kind == format::ColumnKind::kPattern) {
      for (uint32_t k = 0; k < n; ++k) {
        const format::PatternElement e = view.pattern_element(match.start + k);
        if (e.kind == format::kElementCaptureStart || e.kind == format::kElementCaptureEnd) {
          continue;
        }
        if (e.kind == format::kElementString) {
          const std::string_view s = view.string(static_cast<uint32_t>(e.argument));
          first = s;
          if (n == 1 && !is_anchor(s) && s.size() <= kLiteralConcatLimit) {
            table->single_literal[i] = s;
            c.has_single_literal = true;
          }
        }
        break;
      }
    }
    c.literal_only = c.has_single_literal && rule.left.count == 0 && rule.right.count == 0;
    // Anchors read no text. A fold of multi-byte characters folds ASCII
    // bytes byte by byte only: a prefix holds ASCII bytes there.
    if (!first.empty() && !is_anchor(first)) {
      std::size_t length = std::min<std::size_t>(first.size(), 4);
      if (folds && !table->fold_bytewise) {
        std::size_t ascii = 0;
        while (ascii < length && static_cast<uint8_t>(first[ascii]) < 0x80) ++ascii;
        length = ascii;
      }
      uint32_t prefix = 0;
      for (std::size_t j = 0; j < length; ++j) {
        const auto b = static_cast<uint8_t>(first[j]);
        prefix |= uint32_t{folds ? table->fold.fold[b] : b} << (8 * j);
      }
      c.prefix = prefix;
      c.prefix_mask = length == 4 ? 0xFFFFFFFFu : (1u << (8 * length)) - 1u;
      c.prefix_length = static_cast<uint8_t>(length);
      c.prefix_is_whole = c.has_single_literal && length == first.size();
    }
  }
  table->list_rules.resize(view.list_rule_count());
  table->list_alternatives.clear();
  table->list_candidate_offsets.clear();
  table->list_candidates.clear();
  constexpr std::size_t kBuckets = PreparedTable::kListBuckets;
  for (uint32_t i = 0; i < view.list_rule_count(); ++i) {
    PreparedTable::ListRuleData& d = table->list_rules[i];
    d.rule = view.list_rule(i);
    d.first_alternative = static_cast<uint32_t>(table->list_alternatives.size());
    for (uint32_t j = 0; j < d.rule.alternatives; ++j) {
      table->list_alternatives.push_back(view.string(view.list_member(d.rule.list, j)));
    }
    const std::string_view* alternatives = table->list_alternatives.data() + d.first_alternative;
    d.first_offset = static_cast<uint32_t>(table->list_candidate_offsets.size());
    for (const bool forward : {true, false}) {
      // The alternatives by the byte they begin (or end) with, and those
      // that read no byte, which fit every key; each list in list order.
      std::vector<uint32_t> no_byte;
      std::vector<std::vector<uint32_t>> by_byte(256);
      for (uint32_t j = 0; j < d.rule.alternatives; ++j) {
        const std::string_view s = alternatives[j];
        if (s.empty() || is_anchor(s)) {
          no_byte.push_back(j);
        } else {
          by_byte[static_cast<uint8_t>(forward ? s.front() : s.back())].push_back(j);
        }
      }
      for (std::size_t key = 0; key < kBuckets; ++key) {
        table->list_candidate_offsets.push_back(
            static_cast<uint32_t>(table->list_candidates.size()));
        if (key == 256) {
          table->list_candidates.insert(table->list_candidates.end(), no_byte.begin(),
                                        no_byte.end());
        } else {
          std::merge(by_byte[key].begin(), by_byte[key].end(), no_byte.begin(), no_byte.end(),
                     std::back_inserter(table->list_candidates));
        }
      }
      if (!forward) break;
    }
    table->list_candidate_offsets.push_back(static_cast<uint32_t>(table->list_candidates.size()));
  }
  for (uint32_t key = 0; key < table->narrow_buckets.size(); ++key) {
    table->narrow_buckets[key] = view.narrow_bucket(key);
  }
  if (view.bucket_index_valid()) table->candidate_index = BuildCandidateIndex(*table);
  table->context_filters = BuildContextFilters(*table);
  table->candidate_index.listed = ListCandidates(*table);
  // The records name their rules: the plain list of rule numbers they were
  // built from is needed no more.
  std::vector<uint32_t>().swap(table->candidate_index.candidates);
  table->fixed_outputs.assign(table->rule_count(), {});
  std::string text, cells;
  // The pieces formed in `text` and `cells` join the pool as `out`.
  auto pool = [&](PreparedTable::FixedOutput* out) {
    out->offset = static_cast<uint32_t>(table->fixed_pool.size());
    out->text_length = static_cast<uint16_t>(text.size());
    out->cell_length = static_cast<uint16_t>(cells.size());
    table->fixed_pool += text;
    table->fixed_pool += cells;
  };
  for (std::size_t i = 0; i < table->rule_count(); ++i) {
    const format::Rule& rule = i < table->context_rules.size()
                                   ? table->context_rules[i]
                                   : table->match_rules[i - table->context_rules.size()];
    if (!RuleOutputIsFixed(rule)) continue;
    text.clear();
    cells.clear();
    AppendRuleOutput(*table, rule, {}, &text, &cells);
    pool(&table->fixed_outputs[i]);
  }
  const std::array<int32_t, 256> sure = FindSureRules(*table);
  for (std::size_t c = 0; c < sure.size(); ++c) {
    if (sure[c] == kNoRuleAtByte && (table->flags & format::kFlagFunctionLibrary) == 0) {
      // Where no rule fires, a function library would be called instead.
      const char byte = static_cast<char>(c);
      text.clear();
      cells.clear();
      if (AppendDefaultPieces(*table, std::string_view(&byte, 1), &text, &cells) == 1) {
        pool(&table->default_steps[c]);
        table->has_default_steps = true;
      }
      continue;
    }
    if (sure[c] < 0) continue;
    const auto r = static_cast<std::size_t>(sure[c]);
    const PreparedTable::FixedOutput& out = table->fixed_outputs[table->context_rules.size() + r];
    const format::Condition& condition = table->match_rules[r].condition;
    table->sure_steps[c] = {sure[c], out.offset, out.text_length, out.cell_length,
                            condition.set_mask, condition.set_value,
                            out.cell_length == 1 ? table->fixed_pool[out.offset + out.text_length]
                                                 : '\0'};
    table->sure_text_max = std::max<std::size_t>(table->sure_text_max, out.text_length);
    table->sure_cells_max = std::max<std::size_t>(table->sure_cells_max, out.cell_length);
  }
}

// Reads and checks the file; false (with the message shown where one is due,
// and the reason in `reason`) when the load must fail.
bool CheckTableFile(PreparedTable* table, std::string* reason) {
  const le::ByteView file(table->file);
  if (file.size() < 8 || le::Get32(file.data()) != format::kMagic) {
    *reason = "not a rule table (no rule table magic)";
    WarnNotRuleFile(table->path);
    return false;
  }
  const uint32_t version = le::Get32(file.data() + 4);
  if (version >= format::kVersionCodeTable) {
    const uint32_t binary_size = le::Get32(file.data() + file.size() - 4);
    if (file.size() < 12 || binary_size > file.size() - 8) {
      *reason = "the size of the binary part does not fit the file";
      ShowWarning("Can not determine size of binary part of rule file");
      return false;
    }
    // The braille code table block must be there to be read in full.
    const bool extended = version >= format::kVersionExtendedHeader;
    const bool utf8 = file.size() >= format::kOffCharset + 4 &&
                      le::Get32(file.data() + format::kOffCharset) == format::kUtf8Charset;
    const uint64_t block =
        format::kCodeTableSize + (extended && utf8 ? format::kCellTextBlockSize : 0);
    const uint64_t at = extended ? le::Get32(file.data() + file.size() - 8)
                                 : uint64_t{file.size()} - format::kOldCodeTableFromEnd;
    if (file.size() < format::kOldCodeTableFromEnd || at + block > file.size()) {
      *reason = "the braille code table lies outside the file";
      ShowWarning("Can not allocate enough memory for Braille tables");
      return false;
    }
  }
  // Damage anywhere else fails the load silently, like a short read.
  Result<RuleTableView> view = format::ReadRuleTable(file);
  if (!view.ok()) {
    *reason = "damaged: " + view.status().message();
    return false;
  }
  // The compiler leaves this mark on an output it could not rewrite: its
  // rules are those of an earlier compile, or none.
  if (view.value().marked_failed_compile()) {
    *reason = "marked as a failed compile; compile its source again";
    return false;
  }
  table->view = view.value();
  // The embedded sources stay in the file for whoever extracts or edits
  // them; the handle keeps the rest.
  if (std::optional<std::string> smaller = format::WithoutEmbeddedContents(table->view)) {
    // Checked like the file: should it not read, the file's bytes stay.
    std::string whole = std::move(table->file);
    table->file = std::move(*smaller);
    Result<RuleTableView> read = format::ReadRuleTable(le::ByteView(table->file));
    if (read.ok()) {
      table->view = read.value();
    } else {
      table->file = std::move(whole);
      table->view = format::ReadRuleTable(le::ByteView(table->file)).value();
    }
  }
  return true;
}

}  // namespace

namespace {

// The load after the file has been read; `bytes` is null when it could not be.
TranslationHandle* Load(TranslationHandle* handle, const char* path, std::string* bytes,
                        const char* options, uint32_t load_flags, std::string* reason) {
  std::string ignored;
  if (reason == nullptr) reason = &ignored;
  reason->clear();
  if (path == nullptr || *path == '\0') {
    *reason = "no file named";
    return nullptr;
  }
  State().close_handle = [](TranslationHandle* h) { CloseHandle(h); };
  const bool created = handle == nullptr;
  if (!created && handle->tables.size() >= kMaxTables) {
    *reason = "the handle holds the most tables it can";
    return nullptr;
  }
  const std::size_t tables_before = created ? 0 : handle->tables.size();
  try {
    if (created) handle = NewHandle();
    // The table joins the handle once it is prepared.
    auto table = std::make_unique<PreparedTable>();
    table->path = path;
    table->load_flags = load_flags;
    auto fail = [&]() -> TranslationHandle* {
      if (created) CloseHandle(handle);
      return nullptr;
    };
    if (bytes == nullptr) return fail();  // a missing file fails without a message
    table->file = std::move(*bytes);
    uint32_t options_word = 0;
    ApplyOptionString(handle, options, &options_word);
    if (options == nullptr && created) {
      for (std::size_t k = 0; k < kSlotCount; ++k) {
        handle->state.slots[k].clear();
        handle->state.saved[k].clear();
      }
    }
    table->initial_option_bits = options_word & kTableOptionsMask;
    if (!CheckTableFile(table.get(), reason)) return fail();
    PrepareTable(handle, table.get(), options_word);
    TableState state;
    state.option_bits = table->initial_option_bits;
    state.guards.assign(table->rule_count(), 0);
    handle->state.tables.reserve(handle->tables.size() + 1);
    handle->tables.reserve(handle->tables.size() + 1);
    handle->state.tables.push_back(std::move(state));
    handle->tables.push_back(std::move(table));
    handle->loaded_table_count = static_cast<uint32_t>(handle->tables.size());
    return handle;
  } catch (const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) {
      ShowWarning("Not enough memory to store the OBK rules.");
      *reason = "not enough memory";
    } else {
      *reason = e.what();
    }
    // The table that was being loaded is taken off again.
    if (handle != nullptr) {
      while (handle->tables.size() > tables_before) handle->tables.pop_back();
      handle->state.tables.resize(handle->tables.size());
      if (created) CloseHandle(handle);
    }
    return nullptr;
  }
}

}  // namespace

TranslationHandle* LoadTable(TranslationHandle* handle, const char* path, const char* options,
                             uint32_t load_flags, std::string* reason) {
  if (path == nullptr || *path == '\0') return Load(handle, path, nullptr, options, load_flags, reason);
  Result<std::string> bytes = obc::ReadFileBytes(path);
  TranslationHandle* loaded =
      Load(handle, path, bytes.ok() ? &bytes.value() : nullptr, options, load_flags, reason);
  if (!bytes.ok() && reason != nullptr && reason->empty()) *reason = bytes.status().message();
  return loaded;
}

TranslationHandle* LoadTableBytes(TranslationHandle* handle, const char* path, std::string bytes,
                                  const char* options, uint32_t load_flags, std::string* reason) {
  return Load(handle, path, &bytes, options, load_flags, reason);
}

Result<OwnedHandle> OpenTable(const char* path, const char* options, uint32_t load_flags) {
  if (path == nullptr || *path == '\0') return Status::InvalidArgument("no rule table named");
  Result<std::string> bytes = ReadFileBytes(path);
  if (!bytes.ok()) return bytes.status();
  std::string reason;
  OwnedHandle handle(
      LoadTableBytes(nullptr, path, std::move(bytes).value(), options, load_flags, &reason));
  if (handle == nullptr) {
    return Status::Corruption(reason.empty() ? "the rule table was refused" : reason);
  }
  return handle;
}

void CloseHandle(TranslationHandle* handle) {
  if (handle == nullptr) return;
  std::vector<TranslationHandle*>& open = OpenHandles();
  // A handle closed already (ObcLoadBinaryFile closes the last handle, which
  // its caller may still hold and close) is not released twice.
  const auto found = std::find(open.begin(), open.end(), handle);
  if (found == open.end()) return;
  open.erase(found);
  while (!handle->tables.empty()) handle->tables.pop_back();  // last table first
  handle->state.tables.clear();
  delete handle;
}

bool IsFileLoaded(std::string_view path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path wanted(platform::ToNativeSeparators(path));
  const fs::path wanted_full = fs::weakly_canonical(wanted, error);
  for (const TranslationHandle* handle : OpenHandles()) {
    for (const auto& table : handle->tables) {
      const fs::path loaded(platform::ToNativeSeparators(table->path));
      if (fs::equivalent(loaded, wanted, error)) return true;
      // A file replaced since it was loaded is still the one loaded by its path.
      std::error_code canonical_error;
      const fs::path loaded_full = fs::weakly_canonical(loaded, canonical_error);
      if (!canonical_error && !wanted_full.empty() && loaded_full == wanted_full) return true;
    }
  }
  return false;
}

}  // namespace obc

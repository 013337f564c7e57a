#include "engine/testing/table_builder.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "base/utf8.h"
#include "tables/rule_table_writer.h"

namespace obc::testing {

using format::ColumnRef;
using format::PatternElement;

TableBuilder::TableBuilder(uint32_t charset) {
  table_.charset = charset;
  table_.flags = format::kFlagBucketIndexValid;
  if (charset == format::kUtf8Charset) {
    table_.extended.code_page = 65001;
    table_.extended.code_set_kind = 2;
    table_.extended.rule_code_page = 65001;
  } else {
    table_.extended.code_page = 1252;
    table_.extended.code_set_kind = 1;
    table_.extended.rule_code_page = 1252;
  }
  table_.info_text = "test table";
}

ColumnRef TableBuilder::Literal(std::string_view text) {
  if (text.empty()) return {};
  return ColumnRef::Literal(table_.AddString(std::string(text)), 1);
}

ColumnRef TableBuilder::Pattern(const std::vector<PatternElement>& elements) {
  return ColumnRef::Pattern(table_.AddPattern(elements), static_cast<uint32_t>(elements.size()));
}

PatternElement TableBuilder::StringElement(std::string_view text) {
  return {static_cast<int32_t>(table_.AddString(std::string(text))), format::kElementString};
}

PatternElement TableBuilder::ListElement(const std::vector<std::string>& alternatives, int32_t n,
                                         uint32_t mark) {
  std::vector<uint32_t> members;
  for (const std::string& a : alternatives) members.push_back(table_.AddString(a));
  const uint32_t list = table_.AddList(members);
  table_.list_rules.push_back({list, static_cast<uint32_t>(members.size()), n, mark});
  return {static_cast<int32_t>(table_.list_rules.size() - 1), format::kElementListRule};
}

TableBuilder::RuleEdit& TableBuilder::RuleEdit::Left(std::string_view text) {
  r_->left = b_->Literal(text);
  return *this;
}
TableBuilder::RuleEdit& TableBuilder::RuleEdit::Right(std::string_view text) {
  r_->right = b_->Literal(text);
  return *this;
}
TableBuilder::RuleEdit& TableBuilder::RuleEdit::LeftColumn(ColumnRef c) {
  r_->left = c;
  return *this;
}
TableBuilder::RuleEdit& TableBuilder::RuleEdit::RightColumn(ColumnRef c) {
  r_->right = c;
  return *this;
}
TableBuilder::RuleEdit& TableBuilder::RuleEdit::Text(std::string_view text) {
  // Even an empty text is a literal: the rule then writes nothing.
  const ColumnRef c = ColumnRef::Literal(b_->table_.AddString(std::string(text)), 1);
  r_->action = c.count;
  r_->start = c.start;
  return *this;
}
TableBuilder::RuleEdit& TableBuilder::RuleEdit::Cells(std::string_view cells) {
  r_->cell_offset = b_->table_.AddCells(cells);
  r_->cell_count = static_cast<int32_t>(cells.size());
  return *this;
}
TableBuilder::RuleEdit& TableBuilder::RuleEdit::CellCount(int32_t count) {
  r_->cell_count = count;
  return *this;
}
TableBuilder::RuleEdit& TableBuilder::RuleEdit::Action(int32_t action, uint32_t start) {
  r_->action = action;
  r_->start = start;
  return *this;
}
TableBuilder::RuleEdit& TableBuilder::RuleEdit::Condition(format::Condition c) {
  r_->condition = c;
  return *this;
}

TableBuilder::RuleEdit TableBuilder::Match(std::string_view text) {
  return MatchColumn(Literal(text));
}

TableBuilder::RuleEdit TableBuilder::MatchColumn(ColumnRef column) {
  table_.match_rules.emplace_back();
  table_.match_rules.back().match = column;
  return RuleEdit(this, &table_.match_rules.back());
}

TableBuilder::RuleEdit TableBuilder::Context() {
  table_.context_rules.emplace_back();
  return RuleEdit(this, &table_.context_rules.back());
}

void TableBuilder::MapCell(uint8_t cell, uint8_t character) {
  table_.code_table.Map(cell, character);
}

void TableBuilder::Equivalence(const std::vector<std::string>& a,
                               const std::vector<std::string>& b) {
  std::vector<uint32_t> ma, mb;
  for (const std::string& s : a) ma.push_back(table_.AddString(s));
  for (const std::string& s : b) mb.push_back(table_.AddString(s));
  const uint32_t la = table_.AddList(ma), lb = table_.AddList(mb);
  table_.equivalences.push_back(
      {la, static_cast<uint32_t>(ma.size()), lb, static_cast<uint32_t>(mb.size())});
}

void TableBuilder::IndexBuckets() {
  format::BucketIndex index;
  const bool utf8 = table_.charset == format::kUtf8Charset;
  // The key of each rule; 0 for a rule whose match column is no literal.
  std::vector<uint32_t> keys;
  for (const format::Rule& r : table_.match_rules) {
    uint32_t key = 0;
    if (r.match.count < 0) {
      const std::string& s = table_.strings[r.match.start];
      if (!s.empty() && static_cast<uint8_t>(s[0]) != format::kEscape) {
        key = static_cast<uint8_t>(s[0]);
        if (utf8) {
          const utf8::Decoded d = utf8::DecodeOne(s);
          if (d.length != 0) key = d.code_point;
        }
        if (key == 1 || key == 2) key = 0;
      }
    }
    keys.push_back(key);
  }
  bool valid = true;
  std::map<uint32_t, format::BucketRange> runs;
  std::size_t i = 0;
  const std::size_t n = keys.size();
  std::size_t lead = 0;
  while (lead < n && keys[lead] == 0) ++lead;
  if (lead > 0) index.narrow[format::kBucketLeadingPatterns] = {0, static_cast<uint32_t>(lead)};
  std::size_t tail = n;
  while (tail > lead && keys[tail - 1] == 0) --tail;
  if (tail < n) {
    index.narrow[format::kBucketTrailingPatterns] = {static_cast<uint32_t>(tail),
                                                     static_cast<uint32_t>(n - tail)};
  }
  for (i = lead; i < tail;) {
    std::size_t j = i;
    while (j < tail && keys[j] == keys[i]) ++j;
    if (keys[i] == 0 || runs.count(keys[i]) != 0) valid = false;
    runs[keys[i]] = {static_cast<uint32_t>(i), static_cast<uint32_t>(j - i)};
    i = j;
  }
  if (valid) {
    for (const auto& [key, range] : runs) index.Set(key, range);
    table_.flags |= format::kFlagBucketIndexValid;
  } else {
    table_.flags &= ~format::kFlagBucketIndexValid;
  }
  table_.buckets = index;
}

std::string TableBuilder::Bytes() {
  IndexBuckets();
  Result<std::string> bytes = format::WriteRuleTable(table_);
  if (!bytes.ok()) throw std::runtime_error(bytes.status().ToString());
  return std::move(bytes).value();
}

std::string TableBuilder::WriteTo(const std::string& folder, const std::string& name) {
  const std::string path = folder + "/" + name;
  IndexBuckets();
  const Status status = format::WriteRuleTableFile(table_, path);
  if (!status.ok()) throw std::runtime_error(status.ToString());
  return path;
}

std::string NewTestFolder() {
  static std::atomic<int> counter{0};
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("obc-engine-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string();
}

}  // namespace obc::testing

#include "compiler/apply_alias.h"

#include <vector>

#include "compiler/line_reader.h"
#include "compiler/string_literal.h"

namespace obc::compiler {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsNameEnd(char c) { return IsBlank(c) || c == '=' || c == '[' || c == ','; }

// The words after `keyword` at the start of a line, up to `count` of them.
std::vector<std::string_view> WordsAfter(std::string_view content, std::string_view keyword,
                                         std::size_t count) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < content.size() && IsBlank(content[i])) ++i;
  if (content.substr(i, keyword.size()) != keyword) return words;
  i += keyword.size();
  if (i >= content.size() || !IsBlank(content[i])) return words;
  while (words.size() < count && i < content.size()) {
    while (i < content.size() && (IsNameEnd(content[i]))) ++i;
    const std::size_t start = i;
    while (i < content.size() && !IsNameEnd(content[i])) ++i;
    if (i > start) words.push_back(content.substr(start, i - start));
  }
  return words;
}

// The name of a `list` line, or empty.
std::string_view ListName(std::string_view content) {
  const std::vector<std::string_view> words = WordsAfter(content, "list", 1);
  return words.empty() ? std::string_view() : words[0];
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return !prefix.empty() && text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::optional<std::string> ApplyAlias(std::string_view text) {
  std::string search, replace;
  bool have_alias = false;
  {
    LineReader reader(text);
    Line line;
    while (reader.ReadLine(kWorkLineLimit, &line)) {
      const std::vector<std::string_view> words = WordsAfter(WithoutLineEnd(line.text), "alias", 2);
      if (words.size() == 2) {
        have_alias = true;
        search = std::string(words[0]);
        replace = std::string(words[1]);
      }
    }
  }
  if (!have_alias) return std::nullopt;

  std::vector<std::string_view> from, to;  // literals with their quotes
  {
    LineReader reader(text);
    Line line;
    while (reader.ReadLine(kWorkLineLimit, &line)) {
      const std::string_view content = WithoutLineEnd(line.text);
      const std::string_view name = ListName(content);
      if (name.empty()) continue;
      const bool is_search = StartsWith(name, search);
      const bool is_replace = StartsWith(name, replace);
      if (!is_search && !is_replace) continue;
      ForEachLiteral(
          content, [](std::size_t, std::size_t) {},
          [&](const LiteralSpan& span) {
            if (!span.closed) return;
            const std::string_view raw = content.substr(span.begin, span.end - span.begin);
            if (is_search) from.push_back(raw);
            if (is_replace) to.push_back(raw);
          });
    }
  }

  std::string out;
  out.reserve(text.size());
  LineReader reader(text);
  Line line;
  while (reader.ReadLine(kWorkLineLimit, &line)) {
    const std::string_view content = WithoutLineEnd(line.text);
    const std::string_view line_end = line.text.substr(content.size());
    if (StartsWith(ListName(content), search)) {
      out.append(line.text);
      continue;
    }
    ForEachLiteral(
        content,
        [&](std::size_t begin, std::size_t end) { out.append(content.substr(begin, end - begin)); },
        [&](const LiteralSpan& span) {
          const std::string_view raw = content.substr(span.begin, span.end - span.begin);
          if (span.closed) {
            for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
              if (from[i] == raw) {
                out.append(to[i]);
                return;
              }
            }
          }
          out.append(raw);
        });
    out.append(line_end);
  }
  return out;
}

}  // namespace obc::compiler

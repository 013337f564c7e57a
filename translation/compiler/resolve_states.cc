#include "compiler/resolve_states.h"

#include <cstdint>
#include <vector>

#include "compiler/line_reader.h"

namespace obc::compiler {
namespace {

enum class StateKind { kState, kIstate, kGstate, kLstate };

struct Keyword {
  const char* word;
  StateKind kind;
};
constexpr Keyword kKeywords[] = {{"state", StateKind::kState},
                                 {"istate", StateKind::kIstate},
                                 {"gstate", StateKind::kGstate},
                                 {"lstate", StateKind::kLstate}};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The line begins with `word` as a whole word (after leading blanks).
bool BeginsWithKeyword(std::string_view content, std::string_view word, std::size_t* after) {
  std::size_t i = 0;
  while (i < content.size() && IsBlank(content[i])) ++i;
  if (content.substr(i, word.size()) != word) return false;
  const std::size_t end = i + word.size();
  if (end < content.size() && !IsBlank(content[end]) && content[end] != '=' &&
      content[end] != '[') {
    return false;
  }
  *after = end;
  return true;
}

struct Declaration {
  std::string name;
  std::vector<std::string> items;  // the words inside the brackets
};

bool IsSeparator(char c) { return IsBlank(c) || c == '=' || c == ',' || c == '[' || c == ']'; }

// NAME = [item, item, ...]; false when the line ends before the name.
bool ParseDeclaration(std::string_view rest, Declaration* out) {
  std::size_t i = 0;
  while (i < rest.size() && (IsBlank(rest[i]) || rest[i] == '=')) ++i;
  const std::size_t start = i;
  while (i < rest.size() && !IsSeparator(rest[i])) ++i;
  if (i == start || i == rest.size()) return false;
  out->name = std::string(rest.substr(start, i - start));
  const std::size_t open = rest.find('[', i);
  if (open == std::string_view::npos) return true;
  const std::size_t close = rest.find(']', open);
  const std::string_view inside = rest.substr(
      open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
  std::size_t j = 0;
  while (j < inside.size()) {
    while (j < inside.size() && IsSeparator(inside[j])) ++j;
    const std::size_t word = j;
    while (j < inside.size() && !IsSeparator(inside[j])) ++j;
    if (j > word) out->items.emplace_back(inside.substr(word, j - word));
  }
  return true;
}

uint32_t Number(const std::string& word) {
  uint32_t value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return value;
}

void EmitDefine(const std::string& name, uint32_t value, std::string* out) {
  *out += "define " + name + " = " + std::to_string(value) + "\n";
}

// One pass for one keyword; false when a declaration is incomplete.
bool RunPass(std::string_view text, const Keyword& keyword, std::string* out) {
  uint32_t running = 0;  // U of gstate or lstate
  const uint32_t base = keyword.kind == StateKind::kGstate ? 256 : 512;
  LineReader reader(text);
  Line line;
  while (reader.ReadLine(kWorkLineLimit, &line)) {
    std::size_t after = 0;
    const std::string_view content = WithoutLineEnd(line.text);
    if (!BeginsWithKeyword(content, keyword.word, &after)) {
      out->append(line.text);
      if (!line.HasLineEnd()) *out += '\n';
      continue;
    }
    if (keyword.kind == StateKind::kIstate) continue;
    Declaration d;
    if (!ParseDeclaration(content.substr(after), &d)) return false;
    if (keyword.kind == StateKind::kState) {
      uint32_t value = 0;
      for (const std::string& item : d.items) value |= Number(item);
      EmitDefine(d.name, value, out);
      continue;
    }
    uint32_t group = 0;
    for (std::size_t i = 0; i < d.items.size(); ++i) {
      const uint32_t member = (running + 1) * static_cast<uint32_t>(i);
      group |= member;
      EmitDefine(d.items[i], base + member, out);
    }
    EmitDefine(d.name, base + group, out);
    running |= group;
  }
  return true;
}

}  // namespace

std::optional<std::string> ResolveStates(std::string_view text) {
  std::string current(text);
  for (const Keyword& keyword : kKeywords) {
    std::string next;
    next.reserve(current.size());
    if (!RunPass(current, keyword, &next)) return std::nullopt;
    current = std::move(next);
  }
  return current;
}

}  // namespace obc::compiler

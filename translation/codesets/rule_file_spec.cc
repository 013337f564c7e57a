#include "codesets/rule_file_spec.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace obc::codesets {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// Position of the last ".ob" + lower-case letter that ends the path, or npos.
std::size_t FindExtension(std::string_view rule_spec) {
  std::size_t found = npos;
  for (std::size_t at = rule_spec.find(".ob"); at != npos; at = rule_spec.find(".ob", at + 1)) {
    if (at + 3 >= rule_spec.size()) break;
    const char letter = rule_spec[at + 3];
    if (letter < 'a' || letter > 'z') continue;
    const std::size_t after = at + 4;
    if (after == rule_spec.size() || rule_spec[after] == '"' || rule_spec[after] == ' ' ||
        rule_spec[after] == '\t') {
      found = at;
    }
  }
  return found;
}

std::size_t SkipBlanks(std::string_view s, std::size_t at) {
  while (at < s.size() && s[at] == ' ') ++at;
  return at;
}

}  // namespace

int32_t ReadDecimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min(value * 10 + (text[i] - '0'), kLimit);
  }
  if (negative) value = -value;
  value = std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                              std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(value);
}

RuleFileSpecItem ParseRuleFileSpec(std::string_view rule_spec, int index) {
  RuleFileSpecItem item;
  if (index < 0) return item;
  const std::size_t extension = FindExtension(rule_spec);
  if (extension == npos) return item;

  const std::size_t blank = rule_spec.find(' ', extension);
  if (blank == npos) {
    if (index == 0) {
      std::string_view path = rule_spec;
      if (path.starts_with('"')) {
        const std::size_t last = path.rfind('"');
        path = last == 0 ? std::string_view() : path.substr(1, last - 1);
      }
      item.text = std::string(path);
    }
    return item;
  }

  if (index == 0) {
    std::string_view path = rule_spec.substr(0, blank);
    if (path.starts_with('"')) path.remove_prefix(1);
    path = path.substr(0, path.find('"'));
    item.text = std::string(path);
    const auto equals = static_cast<int32_t>(std::count(rule_spec.begin(), rule_spec.end(), '='));
    item.count_a = item.count_b = equals;
    return item;
  }

  std::size_t at = blank;
  for (int i = 0; i < index; ++i) {
    // Without a further blank there is no further word: the parameter does
    // not exist (rather than the last word being found again).
    const std::size_t next = rule_spec.find(' ', at);
    if (next == npos) return item;
    at = SkipBlanks(rule_spec, next);
    if (rule_spec.find('=', at) == npos) return item;
  }
  const std::size_t end = std::min(rule_spec.find(' ', at), rule_spec.size());
  const std::string_view word = rule_spec.substr(at, end - at);
  const std::size_t equals = word.find('=');
  item.name = std::string(word.substr(0, equals));
  if (equals != npos) item.text = std::string(word.substr(equals + 1));
  item.count_a = ReadDecimal(item.name);
  item.count_b = ReadDecimal(item.text);
  return item;
}

}  // namespace obc::codesets

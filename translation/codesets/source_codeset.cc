#include "codesets/source_codeset.h"

#include "codesets/rule_file_spec.h"

namespace obc::codesets {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  return line;
}

std::string_view SkipBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

}  // namespace

int32_t FindDeclaredCodeSet(std::string_view text, const DefineLookup& lookup) {
  int32_t result = -1;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view raw =
        text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
    text.remove_prefix(raw.size());
    const std::string_view line = Trim(raw);
    if (!line.starts_with("charset") && !line.starts_with("codeset")) continue;

    std::string_view value = SkipBlanks(line.substr(7));
    if (value.starts_with('=')) value = SkipBlanks(value.substr(1));
    if (value == "0") return 0;
    const int32_t number = ReadDecimal(value);
    if (number != 0) return number;
    result = lookup ? lookup(value) : -1;
    if (result >= 0) return result;
  }
  return result;
}

}  // namespace obc::codesets

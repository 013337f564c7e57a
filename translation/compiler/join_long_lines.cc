#include "compiler/join_long_lines.h"

#include "compiler/line_reader.h"

namespace obc::compiler {

namespace {

// The line before a continuation loses its line end: LF, then CR, then an LF
// again (so an empty line before the continuation goes too).
void DropLineEnd(std::string* output) {
  if (!output->empty() && output->back() == '\n') output->pop_back();
  if (!output->empty() && output->back() == '\r') output->pop_back();
  if (!output->empty() && output->back() == '\n') output->pop_back();
}

std::string Join(std::string_view text, bool tight, StageProgress* progress) {
  std::string output;
  output.reserve(text.size() + text.size() / 64);
  LineReader reader(text);
  Line line;
  while (reader.ReadLine(kLongLineLimit, &line)) {
    if (progress != nullptr) progress->LineRead(reader.position());
    std::string_view rest = line.text;
    if (!rest.empty() && rest[0] == '+') {
      DropLineEnd(&output);
      rest.remove_prefix(1);
      if (tight) {
        while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest.remove_prefix(1);
      }
      output += ' ';
    }
    output.append(rest);
    if (!line.HasLineEnd()) output += '\n';
  }
  return output;
}

}  // namespace

std::string JoinLongLines(std::string_view text, StageProgress* progress) {
  return Join(text, false, progress);
}

std::string JoinContinuationsTight(std::string_view text) { return Join(text, true, nullptr); }

}  // namespace obc::compiler

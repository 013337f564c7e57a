#include "compiler/description_block.h"

#include "compiler/line_reader.h"

namespace obc::compiler {

bool IsSeparatorLine(std::string_view line) {
  if (line.size() < 6 || line[0] != '-') return false;
  return line.substr(2, 4) == "====";
}

std::string ReadDescriptionBlock(std::string_view source) {
  if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);
  std::string description;
  LineReader reader(source);
  Line line;
  int separators = 0;
  while (reader.ReadLine(kLongLineLimit, &line)) {
    const std::string_view text = WithoutLineEnd(line.text);
    if (text.empty() || text[0] != '-') break;
    if (IsSeparatorLine(text)) {
      if (++separators == 2) break;
      continue;
    }
    if (separators == 0) continue;
    description.append(text.substr(1));
    description += '\n';
    if (description.size() >= kDescriptionLimit) {
      description.resize(kDescriptionLimit);
      break;
    }
  }
  return description;
}

}  // namespace obc::compiler

/*
 * Cuts a text into lines as views into it, without copying, and strips line ends on request.
 */
#include "compiler/line_reader.h"

namespace obc::compiler {

bool LineReader::ReadLine(std::size_t limit, Line* line) {
  *line = Line{};
  if (position_ >= text_.size() || limit == 0) return false;
  const std::string_view rest = text_.substr(position_);
  const std::size_t lf = rest.find('\n');
  const std::size_t length = lf == std::string_view::npos ? rest.size() : lf + 1;
  if (length <= limit) {
    line->text = rest.substr(0, length);
  } else {
    line->text = rest.substr(0, limit);
    line->cut = true;
  }
  // Advances by the full length even when the line was cut, so the next call starts after its LF,
  // not inside it.
  position_ += length;
  return true;
}

std::string_view WithoutLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace obc::compiler

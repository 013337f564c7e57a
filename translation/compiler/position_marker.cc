#include "compiler/position_marker.h"

#include "compiler/line_reader.h"

namespace obc::compiler {

std::string PositionMarker(std::string_view file, int line) {
  std::string marker = "<<";
  marker.append(file);
  marker += ';';
  marker += std::to_string(line);
  marker += ">\n";
  return marker;
}

bool ParsePositionMarker(std::string_view line, SourcePosition* position) {
  line = WithoutLineEnd(line);
  if (line.size() < 5 || line.substr(0, 2) != "<<" || line.back() != '>') return false;
  const std::string_view inner = line.substr(2, line.size() - 3);
  const std::size_t semicolon = inner.rfind(';');
  if (semicolon == std::string_view::npos || semicolon + 1 == inner.size()) return false;
  long value = 0;
  for (char c : inner.substr(semicolon + 1)) {
    if (c < '0' || c > '9') return false;
    // Line indexes of real files stay far below this; a longer digit run is
    // no marker the inclusion stage could have written.
    if (value > 100000000) return false;
    value = value * 10 + (c - '0');
  }
  position->file.assign(inner.substr(0, semicolon));
  position->line = static_cast<int>(value);
  return true;
}

}  // namespace obc::compiler

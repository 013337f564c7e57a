// Position markers: the lines "<<FILE;LINE>" that the inclusion stage writes
// before each source line, so that every later stage can name the file and
// the line (counted from 0 within its file) of what it reports.
#pragma once

#include <string>
#include <string_view>

namespace obc::compiler {

struct SourcePosition {
  std::string file;
  int line = 0;
};

// "<<FILE;LINE>\n".
std::string PositionMarker(std::string_view file, int line);

// True when `line` (with or without its line end) is a position marker; then
// `*position` holds its file and line. The file is everything up to the last
// ";", so a path may itself hold ";".
bool ParsePositionMarker(std::string_view line, SourcePosition* position);

}  // namespace obc::compiler

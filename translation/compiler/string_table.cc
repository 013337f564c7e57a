#include "compiler/string_table.h"

#include "base/little_endian.h"
#include "compiler/line_reader.h"
#include "compiler/position_marker.h"
#include "compiler/string_literal.h"

namespace obc::compiler {

std::string StringTable::Block() const {
  le::ByteWriter writer;
  writer.Append32(static_cast<uint32_t>(strings_.size()));
  std::size_t offset = 4 + 4 * strings_.size();
  for (const std::string& text : strings_) {
    writer.Append32(static_cast<uint32_t>(offset));
    offset += text.size() + 1;
  }
  for (const std::string& text : strings_) {
    writer.AppendBytes(text);
    writer.AppendZeros(1);
  }
  return writer.Release();
}

LineStrings ScanLineStrings(std::string_view content) {
  LineStrings strings;
  const bool is_list = content.substr(0, 5) == "list ";
  bool before_bracket = true;
  int count = 0;
  ForEachLiteral(
      content,
      [&](std::size_t begin, std::size_t end) {
        if (content.substr(begin, end - begin).find(']') != std::string_view::npos) {
          before_bracket = false;
        }
      },
      [&](const LiteralSpan& span) {
        if (before_bracket) ++count;
        strings.literals.push_back(content.substr(span.begin, span.end - span.begin));
        strings.bodies.push_back(span.body);
      });
  if (is_list) strings.list_count = count;
  return strings;
}

std::optional<StringTable> BuildStringTable(std::string_view text, StageProgress* progress) {
  StringTable table;
  LineReader reader(text);
  Line line;
  SourcePosition marker;
  while (reader.ReadLine(kLongLineLimit, &line)) {
    if (progress != nullptr && !progress->LineRead(reader.position())) return std::nullopt;
    if (ParsePositionMarker(line.text, &marker)) continue;
    const LineStrings strings = ScanLineStrings(WithoutLineEnd(line.text));
    if (strings.list_count >= 0) table.Add(std::to_string(strings.list_count));
    for (std::string_view body : strings.bodies) table.Add(DecodeStringLiteral(body));
  }
  return table;
}

}  // namespace obc::compiler

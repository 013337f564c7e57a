/*
 * Walks the text line by line, copying position markers through and swapping each literal for a
 * numbered word. One running index spans the whole text and must advance exactly as the string
 * table does, or the words would point at the wrong strings. The last marker seen supplies the
 * place for an out-of-memory report.
 */
#include "compiler/replace_strings.h"

#include <cstdio>
#include <new>

#include "compiler/compile_error_log.h"
#include "compiler/lexical_delimiters.h"
#include "compiler/line_reader.h"
#include "compiler/position_marker.h"
#include "compiler/resolve_defines.h"
#include "compiler/string_table.h"

namespace obc::compiler {

std::string StringWord(std::size_t index) {
  char word[32];
  std::snprintf(word, sizeof word, "_string(%05zu)", index);
  return word;
}

namespace {

std::string ListNameOf(std::string_view content) {
  std::string_view rest = content.substr(5);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  std::size_t end = 0;
  while (end < rest.size() && !IsLexicalDelimiter(rest[end])) ++end;
  return std::string(rest.substr(0, end));
}

}  // namespace

std::optional<std::string> ReplaceStrings(std::string_view text, std::vector<ListName>* list_names,
                                          StageProgress* progress) {
  // Declared outside the try block so that the handler can still read it.
  SourcePosition position;
  try {
    std::string output;
    output.reserve(text.size());
    LineReader reader(text);
    Line line;
    SourcePosition marker;
    std::size_t next_index = 0;
    while (reader.ReadLine(kLongLineLimit, &line)) {
      if (progress != nullptr) progress->LineRead(reader.position());
      // Markers are handled before the literal scan, so a quote in a file name is neither replaced
      // nor given an index.
      if (ParsePositionMarker(line.text, &marker)) {
        position = marker;
        output.append(line.text);
        if (!line.HasLineEnd()) output += '\n';
        continue;
      }
      const std::string_view content = WithoutLineEnd(line.text);
      const LineStrings strings = ScanLineStrings(content);
      if (strings.list_count >= 0) {
        // With next_index at 0, a list line of two literals gives index 0 to its count, records
        // first_string 1, and its literals become _string(00001) and _string(00002).
        ++next_index;  // the count string
        if (list_names != nullptr) {
          list_names->push_back({ListNameOf(content), static_cast<int>(next_index)});
        }
      }
      std::size_t done = 0;
      for (std::string_view literal : strings.literals) {
        // The pointer difference is an offset only because the literals are views into content
        // itself.
        const std::size_t at = static_cast<std::size_t>(literal.data() - content.data());
        output.append(content.substr(done, at - done));
        output += StringWord(next_index++);
        done = at + literal.size();
      }
      output.append(content.substr(done));
      // Puts back the line end that WithoutLineEnd took off, keeping CR LF as it was.
      output.append(line.text.substr(content.size()));
      if (!line.HasLineEnd()) output += '\n';
    }
    return output;
  } catch (const std::bad_alloc&) {
    ReportCompileErrorText(5, position.file.c_str(), position.line,
                           "Can not allocate internally used memory");
    return std::nullopt;
  }
}

}  // namespace obc::compiler

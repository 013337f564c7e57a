// Tests and fuzzing only: the define stage as the passes read it, one pass
// per define over the whole text, each applying the topmost define line left
// to the lines after it. Slow (a pass per define) and direct; the single-pass
// stage must give the same text and the same log.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compile_error_log.h"
#include "compiler/line_reader.h"
#include "compiler/position_marker.h"
#include "compiler/resolve_defines.h"

namespace obc::compiler::testing {

struct SlowResult {
  std::optional<std::string> text;
  std::string log;
};

inline SlowResult SlowResolveDefines(std::string_view input) {
  using namespace define_lines;
  ReportCompileError(0, nullptr, 0, nullptr);
  std::vector<std::string> defined;
  std::string text(input);
  while (true) {
    std::string out;
    bool have_define = false;
    std::string name, value;
    SourcePosition position;
    LineReader reader(text);
    Line line;
    while (reader.ReadLine(kWorkLineLimit, &line)) {
      if (ParsePositionMarker(line.text, &position)) {
        out += Split(line.text).Written();
        continue;
      }
      WorkLine work = Split(line.text);
      work.content = Normalize(work.content);
      if (work.content.empty() || work.content[0] == '-') continue;
      if (IsDefineLine(work.content)) {
        const DefineLine define = ParseDefineLine(work.content);
        if (!have_define) {
          bool before = false;
          for (const std::string& d : defined) before = before || d == define.name;
          const std::string error = DefineLineError(define, define.has_equals && before);
          if (!error.empty()) {
            ReportCompileErrorText(4, position.file.c_str(), position.line, error.c_str());
            return {std::nullopt, CompileErrorLogText()};
          }
          have_define = true;
          name = define.name;
          value = define.value;
          defined.push_back(name);
          continue;
        }
        if (define.has_equals && define.name == name) {
          ReportCompileErrorText(4, position.file.c_str(), position.line,
                                 MultipleDefinesError(name).c_str());
          return {std::nullopt, CompileErrorLogText()};
        }
      }
      if (have_define) work.content = ReplaceWord(work.content, name, value);
      out += work.Written();
    }
    text = std::move(out);
    if (!have_define) return {text, CompileErrorLogText()};
  }
}

}  // namespace obc::compiler::testing

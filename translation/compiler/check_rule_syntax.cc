#include "compiler/check_rule_syntax.h"

#include <string>
#include <vector>

#include "compiler/compile_error_log.h"
#include "compiler/lexical_delimiters.h"
#include "compiler/line_reader.h"
#include "compiler/position_marker.h"

namespace obc::compiler {
namespace {

bool StartsWord(std::string_view line, std::size_t i) {
  return i == 0 || IsLexicalDelimiter(line[i - 1]);
}

bool IsDot(char c) { return c >= '1' && c <= '8'; }

// The message for `line`, or null when it is sound.
const char* LineError(std::string_view line) {
  const char* error = nullptr;
  struct Open {
    char sign;
    int semicolons;
  };
  std::vector<Open> stack;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '"') {
      ++i;
      while (i < line.size() && line[i] != '"')
        i += line[i] == '\\' ? std::size_t{2} : std::size_t{1};
      if (i >= line.size()) return "Missed text string citation marks";
      ++i;
      continue;
    }
    if (c == '<' || c == '[' || c == '(') {
      stack.push_back({c, 0});
    } else if (c == '>' || c == ']' || c == ')') {
      const char wanted = c == '>' ? '<' : c == ']' ? '[' : '(';
      if (stack.empty() || stack.back().sign != wanted) {
        error = "Mismatched delimiters";
        if (!stack.empty()) stack.pop_back();
      } else {
        if (c == '>') {
          if (stack.back().semicolons < 3) error = "Too few semicolons in rule tuple";
          if (stack.back().semicolons > 4) error = "Too many semicolons in rule tuple";
        }
        stack.pop_back();
      }
    } else if (c == ';') {
      for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (it->sign == '<') {
          ++it->semicolons;
          break;
        }
      }
    } else if ((c == 'p' || c == 'P') && StartsWord(line, i)) {
      std::size_t j = i + 1;
      while (j < line.size() && IsDot(line[j])) ++j;
      const bool word_ends = j == line.size() || IsLexicalDelimiter(line[j]);
      if (word_ends) {
        if (c == 'P') {
          error = "Braille symbol starts with a capital P";
        } else if (j - i >= 3) {
          for (std::size_t k = i + 2; k < j; ++k) {
            if (line[k] <= line[k - 1]) error = "Wrong braille symbol dot order";
          }
        }
      }
      i = j;
      continue;
    }
    ++i;
  }
  return error;
}

}  // namespace

bool CheckRuleSyntax(std::string_view text) {
  bool sound = true;
  SourcePosition position;
  LineReader reader(text);
  Line line;
  while (reader.ReadLine(kLongLineLimit, &line)) {
    const std::string_view content = WithoutLineEnd(line.text);
    if (content.substr(0, 2) == "<<") {
      if (!ParsePositionMarker(content, &position)) {
        ReportCompileErrorText(kSyntaxErrorNumber, position.file.c_str(), position.line,
                               "Severe internal error");
        sound = false;
      }
      continue;
    }
    if (!content.empty() && content[0] == '-') continue;
    if (const char* error = LineError(content)) {
      ReportCompileErrorText(kSyntaxErrorNumber, position.file.c_str(), position.line, error);
      sound = false;
    }
  }
  return sound;
}

}  // namespace obc::compiler

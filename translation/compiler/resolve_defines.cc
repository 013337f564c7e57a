#include "compiler/resolve_defines.h"

#include <new>
#include <unordered_map>
#include <vector>

#include "compiler/compile_error_log.h"
#include "compiler/lexical_delimiters.h"
#include "compiler/line_reader.h"
#include "compiler/position_marker.h"

namespace obc::compiler {

namespace define_lines {

std::string WorkLine::Written() const {
  return content + (line_end.empty() ? std::string("\n") : line_end);
}

WorkLine Split(std::string_view line) {
  WorkLine work;
  std::size_t end_size = 0;
  if (line.size() >= 2 && line.substr(line.size() - 2) == "\r\n") {
    end_size = 2;
  } else if (!line.empty() && line.back() == '\n') {
    end_size = 1;
  }
  work.content.assign(line.substr(0, line.size() - end_size));
  work.line_end.assign(line.substr(line.size() - end_size));
  return work;
}

std::string Normalize(std::string_view content) {
  const std::size_t quote = content.find('"');
  const std::string_view head = content.substr(0, quote);
  std::string out;
  out.reserve(content.size());
  for (char c : head) {
    if (c == '\t') c = ' ';
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  if (quote != std::string_view::npos) out.append(content.substr(quote));
  return out;
}

bool IsDefineLine(std::string_view content) {
  return content.substr(0, 6) == "define" &&
         (content.size() == 6 || IsLexicalDelimiter(content[6]));
}

DefineLine ParseDefineLine(std::string_view content) {
  DefineLine line;
  const std::size_t equals = content.find('=');
  if (equals == std::string_view::npos) return line;
  line.has_equals = true;
  std::string_view name = content.substr(6, equals - 6);
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  line.name.assign(name);
  line.value.assign(content.substr(equals + 1));
  return line;
}

std::string MultipleDefinesError(std::string_view name) {
  return "Multiple defines of definition \"" + std::string(name) + "\"";
}

std::string DefineLineError(const DefineLine& line, bool name_defined_before) {
  if (!line.has_equals) return kParseError;
  const char first = line.name.empty() ? '\0' : line.name[0];
  if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) return kNameError;
  if (name_defined_before) return MultipleDefinesError(line.name);
  return {};
}

std::string ReplaceWord(std::string_view content, std::string_view name, std::string_view value) {
  std::string out;
  out.reserve(content.size() + value.size());
  ForEachLiteral(
      content,
      [&](std::size_t begin, std::size_t end) {
        std::size_t i = begin;
        while (i < end) {
          const std::size_t start = i;
          while (i < end && IsLexicalDelimiter(content[i])) ++i;
          out.append(content.substr(start, i - start));
          const std::size_t word = i;
          while (i < end && !IsLexicalDelimiter(content[i])) ++i;
          const std::string_view text = content.substr(word, i - word);
          if (!text.empty() && text == name) {
            out.append(value);
          } else {
            out.append(text);
          }
        }
      },
      [&](const LiteralSpan& span) {
        out.append(content.substr(span.begin, span.end - span.begin));
      });
  return out;
}

}  // namespace define_lines

namespace {

using namespace define_lines;

struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const {
    return std::hash<std::string_view>{}(name);
  }
};

struct Define {
  std::string name;
  std::string value;
};

// The first error the passes would meet: the lowest pass, and in it the
// topmost line.
struct FirstError {
  bool found = false;
  std::size_t pass = 0;
  std::size_t line = 0;
  SourcePosition position;
  std::string message;

  void Offer(std::size_t at_pass, std::size_t at_line, const SourcePosition& where,
             std::string text) {
    if (found && (pass < at_pass || (pass == at_pass && line <= at_line))) return;
    found = true;
    pass = at_pass;
    line = at_line;
    position = where;
    message = std::move(text);
  }
};

// What a pass reads of a line that an earlier pass wrote.
std::string Reread(std::string written) {
  if (written.size() > kWorkLineLimit) written.resize(kWorkLineLimit);
  return written;
}

class SinglePass {
 public:
  explicit SinglePass(DefinedNames* earlier) : earlier_(earlier) {}
  std::optional<std::string> Run(std::string_view text, StageProgress* progress);

 private:
  // Takes one line through every pass; appends what the last pass writes.
  void ProcessLine(std::string version, std::size_t line_number);

  std::vector<Define> defines_;  // in pass order: define i is applied by pass i
  std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> pass_of_;
  // Names from an earlier run of the stage in the same compile; may be null.
  DefinedNames* earlier_;
  // False once a define line failed: no pass after it runs.
  bool accepting_ = true;
  FirstError error_;
  // The position the passes take from the last marker line above.
  const SourcePosition& PositionAt(std::size_t pass) const;

  SourcePosition position_;
  // A define's value can turn a line into the form of a position marker; the
  // passes that read it in that form take it as one. Such lines since the
  // last real marker, with the first pass that reads each as a marker.
  std::vector<std::pair<std::size_t, SourcePosition>> made_markers_;
  std::string output_;
};

const SourcePosition& SinglePass::PositionAt(std::size_t pass) const {
  for (auto it = made_markers_.rbegin(); it != made_markers_.rend(); ++it) {
    if (it->first <= pass) return it->second;
  }
  return position_;
}

void SinglePass::ProcessLine(std::string version, std::size_t line_number) {
  // `version` is the line as the passes from `first_pass` on read it, until
  // the next define that applies to it.
  std::size_t first_pass = 0;
  bool as_read = true;
  while (true) {
    SourcePosition marker;
    if (ParsePositionMarker(version, &marker)) {
      if (as_read) {
        position_ = marker;
        made_markers_.clear();
      } else {
        made_markers_.emplace_back(first_pass, marker);
      }
      output_ += Split(version).Written();
      return;
    }
    as_read = false;
    WorkLine work = Split(version);
    work.content = Normalize(work.content);
    if (work.content.empty() || work.content[0] == '-') return;
    // Every define known here lies above this line. The next one to change
    // it is the first, from `first_pass` on, whose name is one of its words.
    const std::size_t known = defines_.size();
    std::size_t next = known;
    ForEachWord(work.content, [&](std::string_view word) {
      const auto it = pass_of_.find(word);
      if (it != pass_of_.end() && it->second >= first_pass && it->second < next) {
        next = it->second;
      }
    });
    // Normalising alone can give a line the form of a marker; when no define
    // changes it in this pass, the next pass reads it as one.
    if ((next == known || next > first_pass) && ParsePositionMarker(work.content, &marker)) {
      made_markers_.emplace_back(first_pass + 1, marker);
      output_ += work.Written();
      return;
    }
    if (IsDefineLine(work.content)) {
      const DefineLine define = ParseDefineLine(work.content);
      if (define.has_equals) {
        // The passes first_pass..next see this define line before their own
        // define changes it, and each of them refuses its own name again.
        const auto it = pass_of_.find(define.name);
        if (it != pass_of_.end() && it->second >= first_pass && it->second <= next) {
          error_.Offer(it->second, line_number, PositionAt(it->second),
                       MultipleDefinesError(define.name));
          return;
        }
      }
      if (next == known) {
        // The topmost define line left: the define of the next pass.
        if (!accepting_) return;
        const bool defined_before =
            define.has_equals && (pass_of_.count(define.name) != 0 ||
                                  (earlier_ != nullptr && earlier_->count(define.name) != 0));
        const std::string message = DefineLineError(define, defined_before);
        if (!message.empty()) {
          error_.Offer(known, line_number, PositionAt(known), message);
          accepting_ = false;
          return;
        }
        pass_of_.emplace(define.name, known);
        defines_.push_back({define.name, define.value});
        return;
      }
    } else if (next == known) {
      output_ += work.Written();
      return;
    }
    const Define& define = defines_[next];
    work.content = ReplaceWord(work.content, define.name, define.value);
    version = Reread(work.Written());
    first_pass = next + 1;
  }
}

std::optional<std::string> SinglePass::Run(std::string_view text, StageProgress* progress) {
  try {
    output_.reserve(text.size());
    LineReader reader(text);
    Line line;
    for (std::size_t number = 0; reader.ReadLine(kWorkLineLimit, &line); ++number) {
      if (progress != nullptr) progress->LineRead(reader.position());
      ProcessLine(std::string(line.text), number);
    }
  } catch (const std::bad_alloc&) {
    ReportCompileErrorText(3, position_.file.c_str(), position_.line,
                           "Can not allocate internally used memory for the defines");
    return std::nullopt;
  }
  if (error_.found) {
    ReportCompileErrorText(4, error_.position.file.c_str(), error_.position.line,
                           error_.message.c_str());
    return std::nullopt;
  }
  if (earlier_ != nullptr) {
    for (const Define& define : defines_) earlier_->insert(define.name);
  }
  return std::move(output_);
}

}  // namespace

std::optional<std::string> ResolveDefines(std::string_view text, StageProgress* progress,
                                          DefinedNames* defined) {
  SinglePass pass(defined);
  return pass.Run(text, progress);
}

}  // namespace obc::compiler

#include "math/script_pass.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "math/markup_scan.h"

namespace obc::math {

namespace {

// Level word of a byte:
//
//   bit  31 30 29 28 ... 3 2 1 0
//        |  |  \_field 14_/ ... \field 0/
//        marks
//
// Field k (bits 2k and 2k+1) holds the kind of the script at nesting depth
// k + 1 around the byte: 1 subscript, 2 superscript, 0 none; fields fill from
// 0 upwards without gaps. Bit 30 alone marks a subscript's `_`, bit 31 alone
// a superscript's `^`, both together a script's end byte.
constexpr uint32_t kSubscript = 1;
constexpr uint32_t kSuperscript = 2;
constexpr int kFieldCount = 15;
constexpr uint32_t kFieldsMask = (uint32_t{1} << 30) - 1;
constexpr uint32_t kSubscriptMark = uint32_t{1} << 30;
constexpr uint32_t kSuperscriptMark = uint32_t{1} << 31;
constexpr uint32_t kEndMark = kSubscriptMark | kSuperscriptMark;

constexpr std::string_view kBaselineIndicator = "\\obc5 ";
constexpr std::string_view kPunctuationIndicator = "\\obc456 ";
constexpr std::string_view kScriptComma = "\\obc246 ";

uint32_t FieldOf(uint32_t word, int k) { return (word >> (2 * k)) & 3; }

// `_` per subscript field and `^` per superscript field, outermost first.
std::string LevelPath(uint32_t word) {
  std::string path;
  for (int k = 0; k < kFieldCount; ++k) {
    const uint32_t field = FieldOf(word, k);
    if (field == 0) break;
    path += field == kSubscript ? '_' : '^';
  }
  return path;
}

bool IsSeparator(char c) { return IsWhite(c) || c == '{' || c == '}' || c == '[' || c == ']'; }

std::vector<uint32_t> LevelWords(std::string_view line) {
  std::vector<uint32_t> words(line.size(), 0);
  for (std::size_t mark = 0; mark + 1 < line.size(); ++mark) {
    const char c = line[mark];
    if ((c != '_' && c != '^') || line[mark + 1] != '{') continue;
    const uint32_t kind = c == '_' ? kSubscript : kSuperscript;
    std::size_t end = GroupEnd(line, mark, '{', '}');
    if (end == kNoPosition) end = line.size() - 1;
    int k = 0;
    while (k < kFieldCount && FieldOf(words[mark], k) != 0) ++k;
    if (k < kFieldCount) {
      const uint32_t mask = uint32_t{3} << (2 * k);
      for (std::size_t j = mark; j <= end; ++j) {
        words[j] = (words[j] & ~mask) | (kind << (2 * k));
      }
    }
    words[mark] |= kind == kSubscript ? kSubscriptMark : kSuperscriptMark;
    words[end] |= kEndMark;
  }
  return words;
}

// after_command[p]: scanning back from the byte before p, a `\` comes before
// any separator, so p lies inside a command name. Only bytes before p count,
// and the walk never changes those, so this is worked out once.
std::vector<bool> InsideCommandNames(std::string_view line) {
  std::vector<bool> inside(line.size() + 1, false);
  for (std::size_t p = 1; p <= line.size(); ++p) {
    const char before = line[p - 1];
    inside[p] = before == '\\' ? true : IsSeparator(before) ? false : inside[p - 1];
  }
  return inside;
}

class ScriptWalk {
 public:
  ScriptWalk(std::string& line, const MathMatcher& lists)
      : line_(line),
        length_(line.size()),
        words_(LevelWords(line)),
        inside_command_(InsideCommandNames(line)),
        lists_(lists) {}

  // Right to left over the positions of the line as it was: the bytes before
  // a position are then still as they were, whatever has been written after
  // it, so positions need no translating.
  void Run() {
    for (std::size_t i = length_; i-- > 0;) {
      const uint32_t word = words_[i];
      if (word != 0 && line_[i] == ',' && (i == 0 || line_[i - 1] != '\\')) ScriptComma(i);
      if ((word & kEndMark) == kEndMark) {
        ScriptEnd(i);
      } else if (!NumericSubscript(i)) {
        OtherPosition(i);
      }
    }
  }

 private:
  // Length of the terminator that starts at p, or 0.
  std::size_t TerminatorAt(std::size_t p, bool inside_command) const {
    if (p < line_.size() && (line_[p] == '\n' || line_[p] == '\f' || line_[p] == '\r')) return 1;
    if (inside_command) return 0;
    if (const std::size_t n = lists_.Punctuation(line_, p); n != 0) return n;
    if (const std::size_t n = lists_.Spacing(line_, p); n != 0) return n;
    return lists_.Comparison(line_, p);
  }

  bool PunctuationAfterScript(std::size_t p) const {
    if (lists_.Punctuation(line_, p) != 0) return true;
    constexpr std::size_t kTextCommand = 8;  // `\textrm{` or `\textbf{`
    return (StartsWithAt(line_, p, "\\textrm{") || StartsWithAt(line_, p, "\\textbf{")) &&
           lists_.Punctuation(line_, p + kTextCommand) != 0;
  }

  // A comma in a script, with a spacing command directly after it, becomes
  // the script comma.
  void ScriptComma(std::size_t i) {
    std::size_t length = 1;
    if (StartsWithAt(line_, i + 1, "\\!") || StartsWithAt(line_, i + 1, "\\,") ||
        StartsWithAt(line_, i + 1, "\\:") || StartsWithAt(line_, i + 1, "\\;")) {
      length = 3;
    } else if (StartsWithAt(line_, i + 1, "\\quad")) {
      length = 6;
    }
    line_.replace(i, length, kScriptComma);
  }

  void ScriptEnd(std::size_t i) {
    // The end byte of an unclosed script is the line's last byte: nothing
    // follows it. (A comma there has just become a longer token, so the line
    // as it now stands is no guide.)
    if (i + 1 >= length_) return;
    const std::size_t next = i + 1;
    const uint32_t next_word = words_[next];
    if ((next_word & kFieldsMask) != 0) {
      // Back into an enclosing script, unless a script mark or end follows.
      if ((next_word & kEndMark) == 0) line_.insert(next, LevelPath(next_word));
      return;
    }
    if (TerminatorAt(next, inside_command_[next]) != 0) return;
    std::size_t p = next;
    while (p < line_.size() && IsBlank(line_[p])) ++p;
    if (p == line_.size() || StartsWithAt(line_, p, "\\\\")) return;
    if (PunctuationAfterScript(next)) {
      line_.insert(next, kPunctuationIndicator);
      return;
    }
    p = next;
    while (p < line_.size() && IsWhite(line_[p])) ++p;
    if (p < line_.size() && line_[p] == '&') return;
    for (const std::string_view layout : {"\\end", "\\begin", "\\left", "\\right"}) {
      if (StartsWithAt(line_, p, layout)) return;
    }
    line_.insert(next, kBaselineIndicator);
  }

  // A subscript of digits on a single letter (`+x_{12}`) becomes the digits
  // and a filler. True when it applied.
  bool NumericSubscript(std::size_t i) {
    if (i < 2 || words_[i] != (kSubscriptMark | kSubscript)) return false;
    if (!IsAsciiLetter(line_[i - 1]) || IsAsciiLetter(line_[i - 2])) return false;
    if (i + 1 >= line_.size() || line_[i + 1] != '{') return false;
    std::size_t close = i + 2;
    while (close < line_.size() && IsAsciiDigit(line_[close])) ++close;
    if (close >= line_.size() || line_[close] != '}') return false;

    std::string replacement = line_.substr(i + 2, close - (i + 2));
    const std::size_t after = close + 1;
    std::size_t replaced_end = after;
    // The byte before `after` is the closing brace, a separator.
    if (TerminatorAt(after, false) != 0 || StartsWithAt(line_, after, "_") ||
        StartsWithAt(line_, after, "^")) {
      replacement += "   ";
    } else if (StartsWithAt(line_, after, kBaselineIndicator)) {
      const std::size_t beyond = after + kBaselineIndicator.size();
      if (beyond < line_.size() && IsAsciiDigit(line_[beyond])) {
        replacement += "   ";
      } else {
        replacement += ' ';
        replaced_end = beyond;
      }
    } else {
      replacement += "\\; ";
    }
    line_.replace(i, replaced_end - i, replacement);
    return true;
  }

  void OtherPosition(std::size_t i) {
    const uint32_t word = words_[i];
    if ((word & kEndMark) != 0) {
      // A script mark: deeper levels write their whole path.
      const std::string path = LevelPath(word);
      if (path.size() > 1) line_.replace(i, 1, path);
      return;
    }
    if (const std::size_t spacing = lists_.Spacing(line_, i); spacing != 0) {
      // After a comma the script comma takes the spacing command in.
      if (i == 0 || line_[i - 1] != ',') line_.insert(i + spacing, LevelPath(word));
      return;
    }
    if (const std::size_t length = TerminatorAt(i, inside_command_[i]); length != 0) {
      const std::string path = LevelPath(word);
      if (path.empty()) return;
      std::size_t p = i + length;
      while (p < line_.size() && IsWhite(line_[p])) ++p;
      line_.insert(p, path);
    }
  }

  std::string& line_;
  const std::size_t length_;  // of the line as it was
  const std::vector<uint32_t> words_;
  const std::vector<bool> inside_command_;
  const MathMatcher& lists_;
};

}  // namespace

void ScriptPass(std::string& line, const MathMatcher& lists) { ScriptWalk(line, lists).Run(); }

}  // namespace obc::math

#include "math/script_pass.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "math/markup_scan.h"
#include "math/split_line.h"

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

// inside[p]: scanning back from the byte before p, a `\` comes before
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

// Walks the positions of the line as it was from the last to the first. At
// position i the text before i is still as it was, whatever has been written
// after it: the walk keeps the line split at i, the untouched text in front
// and the rewritten text from i on in the back, so edits next to i stay
// cheap. Offsets into the back count from i.
class ScriptWalk {
 public:
  ScriptWalk(std::string& line, const MathMatcher& lists)
      : line_(line),
        length_(line.size()),
        words_(LevelWords(line)),
        inside_command_(InsideCommandNames(line)),
        lists_(lists),
        split_(std::move(line), SplitLine::Cursor::kAtEnd) {}

  void Run() {
    for (std::size_t i = length_; i-- > 0;) {
      split_.MoveLeft();
      const uint32_t word = words_[i];
      if (word != 0 && split_.back()[0] == ',' && (i == 0 || split_.front().back() != '\\')) {
        ScriptComma();
      }
      if ((word & kEndMark) == kEndMark) {
        ScriptEnd(i);
      } else if (!NumericSubscript(i)) {
        OtherPosition(i);
      }
    }
    line_ = split_.Take();
  }

 private:
  // Length of the terminator that starts `offset` bytes into the back, or 0.
  std::size_t TerminatorAt(std::size_t offset, bool inside_command) const {
    const std::string_view back = split_.back();
    if (offset < back.size() &&
        (back[offset] == '\n' || back[offset] == '\f' || back[offset] == '\r')) {
      return 1;
    }
    if (inside_command) return 0;
    if (const std::size_t n = lists_.Punctuation(back, offset); n != 0) return n;
    if (const std::size_t n = lists_.Spacing(back, offset); n != 0) return n;
    return lists_.Comparison(back, offset);
  }

  bool PunctuationAfterScript(std::size_t offset) const {
    const std::string_view back = split_.back();
    if (lists_.Punctuation(back, offset) != 0) return true;
    constexpr std::size_t kTextCommand = 8;  // `\textrm{` or `\textbf{`
    return (StartsWithAt(back, offset, "\\textrm{") || StartsWithAt(back, offset, "\\textbf{")) &&
           lists_.Punctuation(back, offset + kTextCommand) != 0;
  }

  // A comma in a script, with a spacing command directly after it, becomes
  // the script comma.
  void ScriptComma() {
    const std::string_view back = split_.back();
    std::size_t length = 1;
    if (StartsWithAt(back, 1, "\\!") || StartsWithAt(back, 1, "\\,") ||
        StartsWithAt(back, 1, "\\:") || StartsWithAt(back, 1, "\\;")) {
      length = 3;
    } else if (StartsWithAt(back, 1, "\\quad")) {
      length = 6;
    }
    split_.ReplaceBack(0, length, kScriptComma);
  }

  void ScriptEnd(std::size_t i) {
    // The end byte of an unclosed script is the line's last byte: nothing
    // follows it. (A comma there has just become a longer token, so the line
    // as it now stands is no guide.)
    if (i + 1 >= length_) return;
    const uint32_t next_word = words_[i + 1];
    if ((next_word & kFieldsMask) != 0) {
      // Back into an enclosing script, unless a script mark or end follows.
      if ((next_word & kEndMark) == 0) split_.InsertBack(1, LevelPath(next_word));
      return;
    }
    if (TerminatorAt(1, inside_command_[i + 1]) != 0) return;
    const std::string_view back = split_.back();
    std::size_t p = 1;
    while (p < back.size() && IsBlank(back[p])) ++p;
    if (p == back.size() || StartsWithAt(back, p, "\\\\")) return;
    if (PunctuationAfterScript(1)) {
      split_.InsertBack(1, kPunctuationIndicator);
      return;
    }
    p = 1;
    while (p < back.size() && IsWhite(back[p])) ++p;
    if (p < back.size() && back[p] == '&') return;
    for (const std::string_view layout : {"\\end", "\\begin", "\\left", "\\right"}) {
      if (StartsWithAt(back, p, layout)) return;
    }
    split_.InsertBack(1, kBaselineIndicator);
  }

  // A subscript of digits on a single letter (`+x_{12}`) becomes the digits
  // and a filler. True when it applied.
  bool NumericSubscript(std::size_t i) {
    if (i < 2 || words_[i] != (kSubscriptMark | kSubscript)) return false;
    const std::string_view front = split_.front();
    if (!IsAsciiLetter(front[i - 1]) || IsAsciiLetter(front[i - 2])) return false;
    const std::string_view back = split_.back();
    if (back.size() < 2 || back[1] != '{') return false;
    std::size_t close = 2;
    while (close < back.size() && IsAsciiDigit(back[close])) ++close;
    if (close >= back.size() || back[close] != '}') return false;

    std::string replacement(back.substr(2, close - 2));
    const std::size_t after = close + 1;
    std::size_t replaced_end = after;
    // The byte before `after` is the closing brace, a separator.
    if (TerminatorAt(after, false) != 0 || StartsWithAt(back, after, "_") ||
        StartsWithAt(back, after, "^")) {
      replacement += "   ";
    } else if (StartsWithAt(back, after, kBaselineIndicator)) {
      const std::size_t beyond = after + kBaselineIndicator.size();
      if (beyond < back.size() && IsAsciiDigit(back[beyond])) {
        replacement += "   ";
      } else {
        replacement += ' ';
        replaced_end = beyond;
      }
    } else {
      replacement += "\\; ";
    }
    split_.ReplaceBack(0, replaced_end, replacement);
    return true;
  }

  void OtherPosition(std::size_t i) {
    const uint32_t word = words_[i];
    if ((word & kEndMark) != 0) {
      // A script mark: deeper levels write their whole path.
      const std::string path = LevelPath(word);
      if (path.size() > 1) split_.ReplaceBack(0, 1, path);
      return;
    }
    // On the base line there is no level to restate.
    if ((word & kFieldsMask) == 0) return;
    if (const std::size_t spacing = lists_.Spacing(split_.back(), 0); spacing != 0) {
      // After a comma the script comma takes the spacing command in.
      if (i == 0 || split_.front().back() != ',') split_.InsertBack(spacing, LevelPath(word));
      return;
    }
    if (const std::size_t length = TerminatorAt(0, inside_command_[i]); length != 0) {
      const std::string_view back = split_.back();
      std::size_t p = length;
      while (p < back.size() && IsWhite(back[p])) ++p;
      split_.InsertBack(p, LevelPath(word));
    }
  }

  std::string& line_;
  const std::size_t length_;  // of the line as it was
  const std::vector<uint32_t> words_;
  const std::vector<bool> inside_command_;
  const MathMatcher& lists_;
  SplitLine split_;
};

}  // namespace

void ScriptPass(std::string& line, const MathMatcher& lists) { ScriptWalk(line, lists).Run(); }

}  // namespace obc::math

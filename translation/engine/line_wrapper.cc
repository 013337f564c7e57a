#include "engine/line_wrapper.h"

#include <cstring>

namespace obc {

LineWrapper::LineWrapper(char break_character, std::size_t width, std::string_view line_end)
    : break_character_(break_character), width_(width), line_end_length_(line_end.size()) {
  std::memcpy(line_end_, line_end.data(), line_end.size());
}

std::size_t LineWrapper::Add(std::string_view more, OutputBlock* out) {
  if (more == "\n" && rest_.empty()) {
    // An empty line, the whole text of a line for a table whose rules
    // write cells alone: no search for breaks is needed.
    char* w = out->Room(2);
    std::memcpy(w, line_end_, 2);
    out->Commit(w + line_end_length_);
    return 1;
  }
  if (rest_.empty()) {
    // The usual case, the previous line ended: its results are broken where
    // they are, and only their unfinished end is kept.
    const std::size_t lines = Break(&more, out);
    if (!more.empty()) rest_.assign(more);
    return lines;
  }
  rest_.append(more);
  std::string_view text(rest_);
  const std::size_t lines = Break(&text, out);
  rest_.erase(0, rest_.size() - text.size());
  return lines;
}

std::size_t LineWrapper::Break(std::string_view* text, OutputBlock* out) const {
  const char* p = text->data();
  const char* const end = p + text->size();
  if (p == end) return 0;
  // Every output line takes at least one byte of the text (a character or
  // its line feed): room for each byte as a line of its own is enough (and
  // one more byte, as a line end is copied as two).
  char* w = out->Room(text->size() * (1 + line_end_length_) + 1);
  auto emit = [&](const char* line, std::size_t length) {
    std::memcpy(w, line, length);
    std::memcpy(w + length, line_end_, 2);
    w += length + line_end_length_;
  };
  std::size_t lines = 0;
  while (p != end) {
    const auto* feed =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    const char* const line_end = feed != nullptr ? feed : end;
    // Break what is too long for one output line. A line feed just at the
    // width needs no break: the line then fits exactly. A break character
    // at the first place is no break.
    while (static_cast<std::size_t>(line_end - p) > width_) {
      const auto* at = static_cast<const char*>(
          width_ > 1 ? ::memrchr(p + 1, break_character_, width_ - 1) : nullptr);
      const std::size_t cut = at == nullptr ? width_ : static_cast<std::size_t>(at - p);
      emit(p, cut);
      ++lines;
      p += p[cut] == break_character_ ? cut + 1 : cut;
    }
    if (feed == nullptr) break;
    emit(p, static_cast<std::size_t>(feed - p));
    ++lines;
    p = feed + 1;
  }
  out->Commit(w);
  *text = std::string_view(p, static_cast<std::size_t>(end - p));
  return lines;
}

}  // namespace obc

#include "engine/line_wrapper.h"

#include <cstring>

namespace obc {

std::size_t LineWrapper::Add(std::string_view more, std::string* out) {
  if (rest_.empty()) {
    // The usual case, the previous line ended: its results are broken where
    // they are, and only their unfinished end is kept.
    const std::size_t lines = Break(&more, out);
    rest_.assign(more);
    return lines;
  }
  rest_.append(more);
  std::string_view text(rest_);
  const std::size_t lines = Break(&text, out);
  rest_.erase(0, rest_.size() - text.size());
  return lines;
}

std::size_t LineWrapper::Break(std::string_view* text, std::string* out) const {
  std::string_view& rest = *text;
  std::size_t lines = 0;
  for (;;) {
    const auto* feed = static_cast<const char*>(std::memchr(rest.data(), '\n', rest.size()));
    std::string_view line =
        feed == nullptr ? rest : rest.substr(0, static_cast<std::size_t>(feed - rest.data()));
    // Break what is too long for one output line. A line feed just at the
    // width needs no break: the line then fits exactly. A break character
    // at the first place is no break.
    while (line.size() > width_) {
      const auto* at = static_cast<const char*>(
          width_ > 1 ? ::memrchr(line.data() + 1, break_character_, width_ - 1) : nullptr);
      const std::size_t cut = at == nullptr ? width_ : static_cast<std::size_t>(at - line.data());
      Emit(line.substr(0, cut), out);
      ++lines;
      const std::size_t skip = line[cut] == break_character_ ? cut + 1 : cut;
      line.remove_prefix(skip);
      rest.remove_prefix(skip);
    }
    if (feed == nullptr) break;
    Emit(line, out);
    ++lines;
    rest.remove_prefix(line.size() + 1);
  }
  return lines;
}

void LineWrapper::Emit(std::string_view line, std::string* out) const {
  out->append(line);
  out->append(line_end_);
}

}  // namespace obc

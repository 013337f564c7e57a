// North American braille ASCII (BRF) output: each cell as its braille ASCII
// character, paragraphs broken at blank cells into lines of at most `width`
// cells, and pages of `lines` lines separated by form feeds. Lines end with
// CR LF, as embossers and braille notetakers expect of a BRF file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace obc::cli {

// The braille ASCII character of each cell; dots 7 and 8 have no place in
// BRF and are dropped.
const std::array<uint8_t, 256>& BrfCharacters();

class BrfPages {
 public:
  // REQUIRES: width >= 1, lines >= 1
  BrfPages(std::size_t width, std::size_t lines) : width_(width), lines_(lines) {}

  // Appends one paragraph (braille ASCII, a blank cell as a space) to `out`.
  void AddParagraph(std::string_view brf, std::string* out);

 private:
  std::size_t width_;
  std::size_t lines_;
  std::size_t written_ = 0;  // lines written so far
};

}  // namespace obc::cli

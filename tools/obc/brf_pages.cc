#include "brf_pages.h"

namespace obc::cli {

const std::array<uint8_t, 256>& BrfCharacters() {
  // Indexed by the six-dot cell (dot d is bit d-1).
  static constexpr std::string_view kSixDot =
      " A1B'K2L@CIF/MSP\"E3H9O6R^DJG>NTQ,*5<-U8V.%[$+X!&;:4\\0Z7(_?W]#Y)=";
  static const std::array<uint8_t, 256> table = [] {
    std::array<uint8_t, 256> t{};
    for (std::size_t cell = 0; cell < t.size(); ++cell) {
      t[cell] = static_cast<uint8_t>(kSixDot[cell & 0x3F]);
    }
    return t;
  }();
  return table;
}

void BrfPages::AddParagraph(std::string_view brf, std::string* out) {
  // Unlike the file conversion's line writer, a blank just at the width is a
  // break too: the line before it fills the width exactly.
  auto put = [&](std::string_view line) {
    if (written_ > 0 && written_ % lines_ == 0) out->push_back('\f');
    out->append(line);
    out->append("\r\n");
    ++written_;
  };
  while (brf.size() > width_) {
    std::size_t cut = brf.find_last_of(' ', width_);
    if (cut == std::string_view::npos || cut == 0) cut = width_;
    put(brf.substr(0, cut));
    brf.remove_prefix(cut < brf.size() && brf[cut] == ' ' ? cut + 1 : cut);
  }
  put(brf);
}

}  // namespace obc::cli

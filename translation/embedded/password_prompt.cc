#include "embedded/password_prompt.h"

#include <optional>

#include "platform/codepage_converter.h"

namespace obc::embedded {

std::string AskPassword(platform::WindowHandle parent, uint32_t code_page) {
  const std::optional<std::string> entered =
      platform::AskText(parent, "Password:", "Password", /*hidden=*/true);
  if (!entered) return {};
  std::string text = *entered;
  if (code_page != platform::kCodePageUtf8) {
    const std::optional<std::u16string> wide =
        platform::CodePageToUtf16(platform::kCodePageUtf8, text);
    std::optional<std::string> narrow;
    if (wide) narrow = platform::Utf16ToCodePage(code_page, *wide);
    if (!narrow) return {};
    text = std::move(*narrow);
  }
  if (text.size() > kPasswordEntryLimit) text.resize(kPasswordEntryLimit);
  return text;
}

}  // namespace obc::embedded

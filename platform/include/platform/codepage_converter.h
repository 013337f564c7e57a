// The platform's code page converter: text between a code page (8-bit,
// double-byte or UTF-8) and UTF-16.
//
// Characters that a code page cannot represent become its default character
// "?"; bytes that a code page does not define become U+FFFD. Conversion
// fails only for a code page the converter does not know.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/export.h"

namespace platform {

inline constexpr uint32_t kCodePageUtf8 = 65001;
inline constexpr char16_t kUndefinedByteCharacter = 0xFFFD;
inline constexpr char kDefaultCharacter = '?';

// Whether `code_page` can be converted.
PLATFORM_API bool IsCodePageSupported(uint32_t code_page);

// `bytes` in `code_page` as UTF-16; nothing when the code page is unknown.
PLATFORM_API std::optional<std::u16string> CodePageToUtf16(uint32_t code_page,
                                                           std::string_view bytes);

// `text` in `code_page`; nothing when the code page is unknown. When
// `used_default` is given it tells whether any character became the default
// character (unpaired surrogates included).
PLATFORM_API std::optional<std::string> Utf16ToCodePage(uint32_t code_page,
                                                        std::u16string_view text,
                                                        bool* used_default = nullptr);

}  // namespace platform

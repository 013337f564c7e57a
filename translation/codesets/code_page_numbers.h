// Windows charset ids and the code pages they stand for.
#pragma once

#include <cstdint>

namespace obc::codesets {

// The code page of a charset id. Values of 256 and more are code pages
// already and come back unchanged, as do charset ids without a code page of
// their own.
int32_t CharsetToCodePage(int32_t charset_or_code_page);

}  // namespace obc::codesets

#include "codesets/code_page_numbers.h"

namespace obc::codesets {

int32_t CharsetToCodePage(int32_t n) {
  if (n >= 256) return n;
  switch (n) {
    case 0:    // ANSI
    case 1:    // default
    case 255:  // OEM
      return 1252;
    case 2:
      return 42;  // symbol
    case 77:
      return 10000;  // Macintosh
    case 128:
      return 932;
    case 129:
      return 949;
    case 130:
      return 1361;  // Johab
    case 134:
      return 936;
    case 136:
      return 950;
    case 161:
      return 1253;
    case 162:
      return 1254;
    case 163:
      return 1258;
    case 177:
      return 1255;
    case 178:
      return 1256;
    case 186:
      return 1257;
    case 204:
      return 1251;
    case 222:
      return 874;
    case 238:
      return 1250;
    default:
      return n;
  }
}

}  // namespace obc::codesets

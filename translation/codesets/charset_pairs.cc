#include "codesets/charset_pairs.h"

namespace obc::codesets {

std::span<const CharsetPair> PairsOf(int32_t code_page) {
  for (const CodePagePairs& list : PublishedPairs()) {
    if (list.code_page == code_page) return list.pairs;
  }
  return {};
}

std::span<const CharsetPair> SelectCharsetPairs(int32_t charset_or_code_page) {
  int32_t code_page = 1252;
  switch (charset_or_code_page) {
    case 874:
    case 222:
      code_page = 874;
      break;
    case 1250:
    case 238:
      code_page = 1250;
      break;
    case 1251:
    case 204:
      code_page = 1251;
      break;
    case 1253:
    case 161:
      code_page = 1253;
      break;
    case 1254:
    case 162:
      code_page = 1254;
      break;
    case 1255:
    case 177:
      code_page = 1255;
      break;
    case 1256:
    case 178:
      code_page = 1256;
      break;
    case 1257:
    case 186:
      code_page = 1257;
      break;
    case 1258:
    case 163:
      code_page = 1258;
      break;
    default:
      break;
  }
  return PairsOf(code_page);
}

}  // namespace obc::codesets

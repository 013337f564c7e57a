#include "compiler/string_literal.h"

namespace obc::compiler {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

LiteralSpan ScanStringLiteral(std::string_view line, std::size_t quote) {
  LiteralSpan span;
  span.begin = quote;
  std::size_t i = quote + 1;
  while (i < line.size()) {
    if (line[i] == '\\') {
      i += 2;
      continue;
    }
    if (line[i] == '"') {
      span.closed = true;
      span.end = i + 1;
      span.body = line.substr(quote + 1, i - quote - 1);
      return span;
    }
    ++i;
  }
  span.end = line.size();
  span.body = line.substr(quote + 1);
  return span;
}

std::string DecodeStringLiteral(std::string_view body) {
  std::string bytes;
  bytes.reserve(body.size());
  std::size_t i = 0;
  while (i < body.size()) {
    const char c = body[i];
    if (c != '\\') {
      bytes += c;
      ++i;
      continue;
    }
    if (i + 1 >= body.size()) break;  // a lone backslash at the end adds nothing
    const char kind = body[i + 1];
    if (kind == 'h') {
      if (i + 4 > body.size()) break;
      const int high = HexValue(body[i + 2]);
      const int low = HexValue(body[i + 3]);
      if (high >= 0 && low >= 0) {
        bytes += static_cast<char>(high * 16 + low);
        i += 4;
        continue;
      }
    } else if (kind == 'd') {
      if (i + 5 > body.size()) break;
      int value = 0;
      bool digits = true;
      for (std::size_t k = i + 2; k < i + 5; ++k) {
        if (body[k] < '0' || body[k] > '9') digits = false;
        value = value * 10 + (body[k] - '0');
      }
      if (digits) {
        bytes += static_cast<char>(static_cast<unsigned char>(value & 0xFF));
        i += 5;
        continue;
      }
    }
    bytes += kind;
    i += 2;
  }
  return bytes;
}

}  // namespace obc::compiler

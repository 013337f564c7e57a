// Alias replacement: before translation, every occurrence of a table's alias
// search strings is replaced by the alias's replacement, alias by alias in
// the table's order.
//
// After each test the scan moves on by one byte, also after a replacement,
// so a replacement can be part of a later match. A replacement that would
// let the line grow past `limit` bytes is not made: without that bound an
// alias whose replacement holds its own search string would grow the line
// without end.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace obc {

struct Alias {
  std::string search;
  std::string replacement;
};

void ReplaceAliases(const std::vector<Alias>& aliases, std::size_t limit, std::string* line);

}  // namespace obc

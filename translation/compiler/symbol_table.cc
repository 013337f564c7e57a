#include "compiler/symbol_table.h"

namespace obc::compiler {

const char* const kReservedNames[kReservedSymbolCount] = {"<",
                                                          ">",
                                                          ";",
                                                          "=",
                                                          "[",
                                                          "]",
                                                          ":",
                                                          "*",
                                                          "!",
                                                          "*!",
                                                          "charset",
                                                          "list",
                                                          "equivalence",
                                                          "listrule",
                                                          "include",
                                                          "#",
                                                          "braille",
                                                          "ascii",
                                                          "brailletable",
                                                          "default",
                                                          "{",
                                                          "}",
                                                          "@",
                                                          "(",
                                                          ")",
                                                          "extern",
                                                          "depend",
                                                          "%LTR",
                                                          "%RTL",
                                                          "%TLR",
                                                          "%TRL",
                                                          "%LRT",
                                                          "%RLT",
                                                          "%LR",
                                                          "%RL",
                                                          "&",
                                                          "password",
                                                          "interface",
                                                          "param",
                                                          "attribute",
                                                          "preconv",
                                                          "reference",
                                                          "recursion",
                                                          "alias",
                                                          "<<"};

SymbolTable::SymbolTable() {
  entries_.reserve(64);
  for (int i = 0; i < kReservedSymbolCount; ++i) {
    entries_.push_back({-(i + 1), 0, 0, kReservedNames[i]});
    index_.emplace(kReservedNames[i], i);
  }
}

int SymbolTable::Find(std::string_view name) const {
  const auto it = index_.find(name);
  return it == index_.end() ? -1 : it->second;
}

int SymbolTable::FindReserved(std::string_view name) const {
  const int index = Find(name);
  return index >= 0 && entries_[static_cast<std::size_t>(index)].id < 0 ? index : -1;
}

int SymbolTable::AddIdentifier(std::string_view name) {
  const int found = Find(name);
  if (found >= 0) return found;
  const int index = static_cast<int>(entries_.size());
  entries_.push_back({0, 0, 0, std::string(name)});
  index_.emplace(std::string(name), index);
  return index;
}

}  // namespace obc::compiler

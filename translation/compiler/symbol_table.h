// The symbol table of a compile: the 45 reserved words and signs of the rule
// language, then the identifiers in the order the tokenizer first meets them.
// An entry's index is its number in token lines and for the interpreter; a
// reserved entry's id is -(index + 1), an identifier's is 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace obc::compiler {

inline constexpr int kReservedSymbolCount = 45;

struct Symbol {
  int32_t id = 0;
  // Free for the interpreter (what the identifier names); 0 at the start.
  int32_t first = 0;
  int32_t second = 0;
  std::string name;
};

class SymbolTable {
 public:
  // A table holding the reserved entries only.
  SymbolTable();

  std::size_t size() const { return entries_.size(); }
  const Symbol& at(std::size_t index) const { return entries_[index]; }
  Symbol& at(std::size_t index) { return entries_[index]; }

  // Index of the entry named exactly `name`, or -1.
  int Find(std::string_view name) const;
  // Index of the reserved entry named `name`, or -1.
  int FindReserved(std::string_view name) const;
  // Index of the identifier `name`, added when new.
  int AddIdentifier(std::string_view name);

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>{}(name);
    }
  };
  std::vector<Symbol> entries_;
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> index_;
};

// The reserved names, index 0 first.
extern const char* const kReservedNames[kReservedSymbolCount];

}  // namespace obc::compiler

#include "engine/alias_replacement.h"

namespace obc {

void ReplaceAliases(const std::vector<Alias>& aliases, std::size_t limit, std::string* line) {
  for (const Alias& alias : aliases) {
    if (alias.search.empty()) continue;
    for (std::size_t pos = line->find(alias.search); pos != std::string::npos;
         pos = line->find(alias.search, pos + 1)) {
      if (line->size() - alias.search.size() + alias.replacement.size() > limit) continue;
      line->replace(pos, alias.search.size(), alias.replacement);
    }
  }
}

}  // namespace obc

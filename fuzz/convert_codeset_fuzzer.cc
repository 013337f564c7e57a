// Random bytes through ConvertCodeSet for every pair of source and target
// kinds. The first two bytes choose the code sets, the third the
// replacement; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "codesets/codeset_catalogue.h"
#include "codesets/codeset_converter.h"
#include "codesets/codeset_tables.h"

namespace {

using obc::codesets::CodeSetTablesPtr;

const std::vector<CodeSetTablesPtr>& AllCodeSets() {
  static const std::vector<CodeSetTablesPtr> sets = [] {
    std::vector<CodeSetTablesPtr> v;
    for (const auto& entry : obc::codesets::Catalogue()) {
      if (CodeSetTablesPtr t = obc::codesets::BuildCodeSetTables(entry)) v.push_back(std::move(t));
    }
    return v;
  }();
  return sets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const auto& sets = AllCodeSets();
  const auto& source = *sets[data[0] % sets.size()];
  const auto& target = *sets[data[1] % sets.size()];
  const unsigned char replacement = data[2];
  const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);
  const auto converted = obc::codesets::ConvertCodeSet(source, target, text, replacement);
  // Valid tables never make the converter give up, and the result is always
  // terminated by four zero bytes.
  if (!converted) std::abort();
  for (std::size_t k = 0; k < 4; ++k) {
    if (converted->bytes.get()[converted->size + k] != 0) std::abort();
  }
  return 0;
}

// Random text through the suite's own compiled rule tables (UEB uncontracted
// and contracted, 8-dot computer braille): their list rules, look-aheads and
// modes meet input no test case has. The first byte chooses the table, the
// cell form and the line flag; the rest is the line, in UTF-8. Each line is
// translated a second time by a handle of the same table without its
// context filters, where every rule is tried: the outputs, the options word
// and the tables' option bits must be the same.
#include <cstdint>
#include <string>

#include "filters_differential.h"
#include "frame/library_state.h"
#include "platform/capturing_message_host.h"

namespace {

constexpr int kTables = 3;

obc::TranslationHandle* Load(int which) {
  static const char* const kNames[kTables] = {"/en-ueb-g1.obk", "/en-comp8.obk", "/en-ueb-g2.obk"};
  obc::TranslationHandle* h = obc::LoadTable(
      nullptr, (std::string(OBC_TABLES_DIR) + kNames[which]).c_str(), nullptr, obc::kLoadRuleFile);
  obc::State().last_handle = nullptr;
  if (h == nullptr) __builtin_trap();  // the build did not compile the table
  return h;
}

// The table's handle, and (`tried`) the second one without context filters.
obc::TranslationHandle* Table(int which, bool tried) {
  static obc::TranslationHandle* handles[2][kTables] = {};
  obc::TranslationHandle*& h = handles[tried ? 1 : 0][which];
  if (h == nullptr) {
    h = Load(which);
    if (tried) fuzzing::DropContextFilters(h);
  }
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::CapturingMessageHost* messages = new platform::CapturingMessageHost();
  messages->Clear();
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  const int which = (mode >> 3) % kTables;
  obc::CellFormat format;
  format.kind =
      (mode & 4) != 0 ? obc::CellFormat::Kind::kUnicodeBraille : obc::CellFormat::Kind::kAtCoded;
  const std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
  obc::LineOutputs out, same;
  const uint32_t options = obc::State().options_word;
  obc::TranslationHandle* handle = Table(which, false);
  obc::ConvertLineUtf8(handle, line, true, true, format, false, (mode & 2) != 0, &out);
  const uint32_t after = obc::State().options_word;
  obc::State().options_word = options;
  obc::TranslationHandle* tried = Table(which, true);
  obc::ConvertLineUtf8(tried, line, true, true, format, false, (mode & 2) != 0, &same);
  fuzzing::Require(out.text == same.text && out.cells == same.cells,
                   "the context filters change a translation");
  fuzzing::Require(obc::State().options_word == after,
                   "the context filters change the options word");
  for (std::size_t i = 0; i < handle->state.tables.size(); ++i) {
    fuzzing::Require(handle->state.tables[i].option_bits == tried->state.tables[i].option_bits,
                     "the context filters change a table's option bits");
  }
  return 0;
}

// Rule tables from outside: the reader must refuse or accept any bytes
// without leaving them, and whatever it accepts must dump, decode, and
// write back into a file that it accepts again with the same content, and
// must still accept, with the same content, without its embedded files.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/little_endian.h"
#include "format/embedded_contents_removal.h"
#include "format/rule_table_dump.h"
#include "format/rule_table_reader.h"
#include "format/rule_table_writer.h"

namespace {

using namespace obc::format;

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "rule_table_reader_fuzzer: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  obc::Result<RuleTableView> view = ReadRuleTable(obc::le::ByteView(data, size));
  if (!view.ok()) return 0;
  const std::string dump = DumpRuleTable(*view);
  Check(!dump.empty(), "empty dump");

  RuleTable table = DecodeRuleTable(*view);
  obc::Result<std::string> rewritten = WriteRuleTable(table);
  Check(rewritten.ok(), "the writer refuses the decoded table");
  obc::Result<RuleTableView> again = ReadRuleTable(obc::le::ByteView(*rewritten));
  Check(again.ok(), "the reader refuses the rewritten table");
  // The writer pads the cell pool to whole words.
  table.cell_pool.resize((table.cell_pool.size() + 3) / 4 * 4, '\0');
  Check(DecodeRuleTable(*again) == table, "the rewritten table decodes differently");

  const std::optional<std::string> without = WithoutEmbeddedContents(*view);
  if (without) {
    obc::Result<RuleTableView> smaller = ReadRuleTable(obc::le::ByteView(*without));
    Check(smaller.ok(), "the reader refuses the table without its embedded files");
    RuleTable expected = DecodeRuleTable(*view);
    expected.trailer.source_contents = {};
    expected.trailer.dependent_contents = {};
    Check(DecodeRuleTable(*smaller) == expected,
          "the table without its embedded files decodes differently");
  }
  return 0;
}

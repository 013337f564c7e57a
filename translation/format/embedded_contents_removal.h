// A loaded table without the embedded files' contents: the translation
// never reads the sources a table carries (whoever extracts or edits them
// reads the file itself), and they can be a third of the file.
#pragma once

#include <optional>
#include <string>

#include "format/rule_table_reader.h"

namespace obc::format {

// The bytes of `table` with its source contents and dependent file contents
// entries emptied and every offset after them moved back; nothing when the
// table holds none. The result reads as a table (ReadRuleTable) with the
// same rules, lists, settings and code table as `table`.
std::optional<std::string> WithoutEmbeddedContents(const RuleTableView& table);

}  // namespace obc::format

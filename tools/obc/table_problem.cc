#include "table_problem.h"

#include "base/file_bytes.h"
#include "format/rule_table_format.h"
#include "format/rule_table_reader.h"
#include "tool_files.h"

namespace obc::cli {

namespace {

bool FailedCompile(const format::RuleTableView& table) {
  return (table.flags() & format::kFlagsFailedCompileMask) == format::kFlagsFailedCompileMask;
}

}  // namespace

bool MarkedAsFailedCompile(const std::string& path) {
  // The mark is a header field: reading the header is enough to decide
  // whether the table is worth loading. A marked table that is damaged as
  // well is reported as damaged by TableProblem.
  Result<std::string> head = obc::ReadFileHead(path, format::kOffFlags + 4);
  if (!head.ok() || head->size() < format::kOffFlags + 4) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(head->data());
  return le::Get32(bytes + format::kOffMagic) == format::kMagic &&
         (le::Get32(bytes + format::kOffFlags) & format::kFlagsFailedCompileMask) ==
             format::kFlagsFailedCompileMask;
}

std::string TableProblem(const std::string& path) {
  if (const std::optional<std::string> problem = InputProblem(path, true)) return *problem;
  Result<std::string> bytes = obc::ReadFileBytes(path);
  if (!bytes.ok()) return bytes.status().message();
  Result<format::RuleTableView> table = format::ReadRuleTable(le::ByteView(*bytes));
  if (!table.ok()) return "damaged rule table: " + table.status().message();
  if (FailedCompile(*table)) {
    return "marked as the output of a failed compile; compile its source again";
  }
  return "not a rule table that can be loaded";
}

}  // namespace obc::cli

// Compiling rule sources for the tool's commands: the compile with the
// compile error log on standard error (warnings marked), and the choice
// between a compiled table and a rule source where a command takes either.
#pragma once

#include <optional>
#include <string>

#include "command_line.h"

namespace obc::cli {

struct ToolCompile {
  std::string source;
  std::string output;   // empty: the source with its extension replaced by .obk
  std::string library;  // empty: the folder of the program, beside its codeset.dat
  bool progress_bar = false;
};

// Compiles and prints the log's records to io.err; the path of the written
// table, or nothing when the compile failed.
std::optional<std::string> CompileForTool(const ToolCompile& compile, Streams& io);

// True when the file at `path` starts with the rule table magic.
bool IsCompiledTable(const std::string& path);

// A rule table to load from a path that names a compiled table or a rule
// source; a source is compiled into a temporary file that is removed when
// this object goes.
class TableFromPath {
 public:
  // Prints the compile log to io.err when `path` is a source.
  TableFromPath(const std::string& path, Streams& io);
  ~TableFromPath();
  TableFromPath(const TableFromPath&) = delete;
  TableFromPath& operator=(const TableFromPath&) = delete;

  // The compiled table, or nothing when the source did not compile.
  const std::optional<std::string>& table() const { return table_; }

 private:
  std::optional<std::string> table_;
  std::string temporary_;
};

}  // namespace obc::cli

// Why a rule table cannot be loaded, in words a user can act on: the
// system's reason for a file that cannot be opened, the format reader's
// reason for a damaged file, or the mark of a failed compile.
#pragma once

#include <string>

namespace obc::cli {

// The reason the file at `path` is no rule table the loader takes.
std::string TableProblem(const std::string& path);

// True when the file's header marks it as the output of a failed compile;
// only the header is read, the rest of the table is not checked.
bool MarkedAsFailedCompile(const std::string& path);

}  // namespace obc::cli

// The subcommands of the obc tool, each defined in its own file.
#pragma once

#include "command_line.h"

namespace obc::cli {

extern const Command kDumpCommand;  // dump_command.cc

}  // namespace obc::cli

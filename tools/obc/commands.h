// The subcommands of obc, each defined in its own <name>_command.cc.
#pragma once

#include "command_line.h"

namespace obc::cli {

extern const Command kCodesetCommand;

}  // namespace obc::cli

// The stand-in machine's state root: the folder under which the platform keeps
// what the suite would find in system places (machine state, temporary files,
// application data). It is $OXEL_SYSTEM_ROOT when set, otherwise
// $XDG_DATA_HOME/oxel-braille, otherwise ~/.local/share/oxel-braille.
#pragma once

#include <string>
#include <string_view>

#include "platform/export.h"

namespace platform {

// The state root, created when missing. Read from the environment at each
// call, so that tests can point each test at its own root.
PLATFORM_API std::string StateRoot();

// A folder below the state root ("tmp", "appdata"...), created when missing.
PLATFORM_API std::string StateFolder(std::string_view name);

}  // namespace platform

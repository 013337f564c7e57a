// Where the library keeps its own codeset.dat.
#pragma once

#include <string>

namespace obc::codesets {

// "codeset.dat" in the folder of the host process's executable.
std::string CodeSetFilePath();

}  // namespace obc::codesets

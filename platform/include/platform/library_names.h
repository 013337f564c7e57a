// The file name under which a library that the suite names in the Windows way
// ("OXLMSGE3.DLL", or a function library named in a rule table) is found here.
#pragma once

#include <string>
#include <string_view>

#include "platform/export.h"

namespace platform {

// "lib" + the lower-case base name + ".so" ("OXLMSGE3.DLL" -> "liboxlmsge3.so");
// a name that already ends in ".so" is returned as given. Only the file name
// part is mapped: a folder part stays, with `\` turned into `/`.
PLATFORM_API std::string LibraryFileName(std::string_view windows_name);

}  // namespace platform

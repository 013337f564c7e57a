// Writing codeset.dat from the built-in catalogue.
#pragma once

#include <string>
#include <string_view>

namespace obc::codesets {

// The whole file image of codeset.dat (format in codeset_file_format.h).
std::string BuildCodeSetFileImage();

// Writes codeset.dat at `path`, truncating an existing file. False when the
// file cannot be created or written.
bool WriteCodeSetFile(std::string_view path);

}  // namespace obc::codesets

// Whole files as bytes: rule tables are read and written in one piece.
#pragma once

#include <string>
#include <string_view>

#include "base/status.h"

namespace obc {

// The whole content of the file at `path`; IoError when it cannot be read
// (the message says why, without the path).
Result<std::string> ReadFileBytes(const std::string& path);

// The first `limit` bytes of the file at `path` (fewer when it is shorter).
Result<std::string> ReadFileHead(const std::string& path, std::size_t limit);

// Creates or truncates `path` and writes `bytes`; IoError on failure.
Status WriteFileBytes(const std::string& path, std::string_view bytes);

}  // namespace obc

#include "platform/temp_files.h"

#include <stdlib.h>
#include <unistd.h>

#include "platform/paths.h"
#include "platform/state_root.h"

namespace platform {

std::string TempFolder() { return StateFolder("tmp"); }

std::optional<std::string> CreateTempFile(std::string_view folder, std::string_view prefix) {
  std::string pattern = JoinPath(folder.empty() ? TempFolder() : std::string(folder),
                                 std::string(prefix) + "XXXXXX.tmp");
  const int fd = mkstemps(pattern.data(), 4);
  if (fd < 0) return std::nullopt;
  close(fd);
  return pattern;
}

}  // namespace platform

#include "codesets/codeset_file_path.h"

#include "platform/modules.h"
#include "platform/paths.h"

namespace obc::codesets {

std::string CodeSetFilePath() {
  const std::string executable = platform::HostExecutablePath();
  std::string folder(platform::FolderPart(executable));
  if (folder.empty()) folder = executable + platform::kPathSeparator;
  return folder + "codeset.dat";
}

}  // namespace obc::codesets

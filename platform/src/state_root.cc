#include "platform/state_root.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"

namespace platform {

namespace {

std::string FromEnvironment() {
  if (const char* root = std::getenv("OXEL_SYSTEM_ROOT"); root != nullptr && *root != '\0') {
    return root;
  }
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
    return JoinPath(data, "oxel-braille");
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return JoinPath(home, ".local/share/oxel-braille");
  }
  return "/tmp/oxel-braille";
}

}  // namespace

std::string StateRoot() {
  std::string root = FromEnvironment();
  std::error_code ignored;
  std::filesystem::create_directories(root, ignored);
  return root;
}

std::string StateFolder(std::string_view name) {
  std::string folder = JoinPath(StateRoot(), name);
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

}  // namespace platform

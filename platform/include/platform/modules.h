// Shared libraries as modules: where a module lives, where the host program
// lives, and loading a library by path and binding a name in it.
#pragma once

#include <string>
#include <string_view>

#include "platform/export.h"

namespace platform {

// Full path of the shared object (or executable) that contains `address`;
// empty when it cannot be told.
PLATFORM_API std::string ModulePathOf(const void* address);

// Full path of the executable of the running process; empty when unknown.
PLATFORM_API std::string HostExecutablePath();

// A library loaded by path. Moves, does not copy; unloads when destroyed.
class PLATFORM_API Module {
 public:
  Module() = default;
  ~Module();
  Module(Module&& other) noexcept;
  Module& operator=(Module&& other) noexcept;
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  // Loads the library at `path`. A bare name is taken as a file in the current
  // folder, never searched for on the system's library path. On failure the
  // module stays empty and `error` (when given) says why.
  static Module Load(std::string_view path, std::string* error = nullptr);

  bool loaded() const { return handle_ != nullptr; }

  // Address of the exported name, or null.
  void* Bind(const char* name) const;

  // Unloads now; the module becomes empty.
  void Unload();

 private:
  explicit Module(void* handle) : handle_(handle) {}
  void* handle_ = nullptr;
};

}  // namespace platform

// The per-process state of obc64 and its attach and detach steps.
//
// The state is zero when the library is loaded. Attaching marks it attached
// and clears the options word; detaching closes the process's last
// translation handle and marks it detached. The library is used from one
// thread at a time, so nothing here is locked.
#pragma once

#include <cstdint>

namespace obc {

// A translation handle: made by the loader, opaque to the frame.
struct TranslationHandle;

// The initial contents of every new translation handle.
struct HandleTemplate {
  uint32_t record_size = 45864;
  uint32_t record_version = 0x30002;
  // Where the loader writes the process-wide part of the options word: the
  // library state's own options word.
  uint32_t* options_sink = nullptr;
  uint32_t table_count = 0;
};

struct LibraryState {
  LibraryState() { handle_template.options_sink = &options_word; }
  LibraryState(const LibraryState&) = delete;
  LibraryState& operator=(const LibraryState&) = delete;

  // Process-wide part of the translation options (options AND 0x7800FFFF).
  uint32_t options_word = 0;
  uint32_t attached = 0;
  // The handle of the last load; null when none. Not owned by the frame: the
  // loader that makes handles also installs `close_handle`, which detaching
  // calls on it.
  TranslationHandle* last_handle = nullptr;
  void (*close_handle)(TranslationHandle* handle) = nullptr;
  HandleTemplate handle_template;
};

// The one state of the process.
LibraryState& State();

// Process attach and detach. They run from the shared object's constructor
// and destructor; tests call them directly.
void AttachProcess();
void DetachProcess();

}  // namespace obc

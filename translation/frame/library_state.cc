#include "frame/library_state.h"

namespace obc {

LibraryState& State() {
  static LibraryState state;
  return state;
}

void AttachProcess() {
  LibraryState& state = State();
  state.attached = 1;
  state.options_word = 0;
}

void DetachProcess() {
  LibraryState& state = State();
  if (state.last_handle != nullptr && state.close_handle != nullptr) {
    state.close_handle(state.last_handle);
  }
  state.last_handle = nullptr;
  state.attached = 0;
}

namespace {

// Thread attach and detach have nothing to do; only the process steps exist.
[[gnu::constructor]] void OnLoad() { AttachProcess(); }
[[gnu::destructor]] void OnUnload() { DetachProcess(); }

}  // namespace

}  // namespace obc

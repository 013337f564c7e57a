// The library's heap as the caller sees it. Everything obc64 hands out for
// the caller to free comes from here, so one ObcFree fits all of it.
#include <cstdlib>
#include <cstring>

#include "obc64/obc64.h"

extern "C" {

OBC_EXPORT void* ObcMalloc(int32_t size) {
  if (size < 0) return nullptr;
  // A zero-size request still gets a block of its own that ObcFree accepts.
  return std::malloc(size == 0 ? 1 : static_cast<std::size_t>(size));
}

OBC_EXPORT void* ObcRealloc(void* block, int32_t size) {
  if (size < 0) return nullptr;
  return std::realloc(block, size == 0 ? 1 : static_cast<std::size_t>(size));
}

OBC_EXPORT void ObcFree(void* block) { std::free(block); }

// Two more names of ObcFree: one function, so that a block from any of the
// library's allocating calls can go to any of them.
OBC_EXPORT void ObcFreeDefinition(void* block) __attribute__((alias("ObcFree")));
OBC_EXPORT void ObcFreeUtf8String(void* block) __attribute__((alias("ObcFree")));

OBC_EXPORT uint32_t ObcStrlen(const char* text) {
  if (text == nullptr) return 0;
  return static_cast<uint32_t>(std::strlen(text));
}

}  // extern "C"

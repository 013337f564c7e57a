// Mutated rule tables: each one that loads translates a few fixed lines,
// with the exception list loaded on top of itself too. No crash, hang or
// read outside the table's bytes, whatever the rules say, and the same
// translations without the context filters (filters_differential.h).
#include <cstdint>
#include <string>

#include "filters_differential.h"
#include "platform/capturing_message_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::CapturingMessageHost* messages = new platform::CapturingMessageHost();
  messages->Clear();
  obc::State().options_word = 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  obc::TranslationHandle* handle = fuzzing::LoadWithList(bytes);
  if (handle == nullptr) return 0;
  fuzzing::TranslateWithAndWithoutFilters(handle, bytes);
  obc::CloseHandle(handle);
  obc::State().last_handle = nullptr;
  return 0;
}

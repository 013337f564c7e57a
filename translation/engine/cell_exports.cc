// Exported cell conversions that need no translation handle.
#include "engine/cell_conversion.h"
#include "obc64/obc64.h"

extern "C" OBC_EXPORT int32_t Obc8dotKB2Br(int32_t /*ignored*/, int32_t key_code) {
  return obc::EightDotKeyMode(key_code);
}

// Symbol visibility of the platform layer's interface. The library is built
// with hidden visibility; only what carries PLATFORM_API is exported.
#pragma once

#define PLATFORM_API __attribute__((visibility("default")))

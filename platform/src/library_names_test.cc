#include "platform/library_names.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(LibraryNames, MapsWindowsNamesToSharedObjects) {
  const struct {
    const char* windows;
    const char* here;
  } cases[] = {
      {"OXLMSGE3.DLL", "liboxlmsge3.so"},
      {"oxlbmps3.dll", "liboxlbmps3.so"},
      {"Hyphen", "libhyphen.so"},
      {"libready.so", "libready.so"},
      {"rules\\MyLib.Dll", "rules/libmylib.so"},
      {"a.b.dll", "liba.b.so"},
  };
  for (const auto& c : cases) EXPECT_EQ(LibraryFileName(c.windows), c.here) << c.windows;
}

}  // namespace
}  // namespace platform

// A rule table that names a function library, from its source to its
// translation: the compile embeds the library, and a table moved away from
// the library still finds it through its own copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "compiler/compile_pipeline.h"
#include "obc64/obc64.h"
#include "platform/modules.h"
#include "platform/paths.h"
#include "testing/test_folder.h"

namespace obc {
namespace {

std::string SampleLibrary() {
  return platform::JoinPath(platform::FolderPart(platform::HostExecutablePath()),
                            "libsample_functions.so");
}

std::string Translate(void* handle, const char* text) {
  char* result = nullptr;
  ObcConvertLineUtf8Ex(handle, text, &result, nullptr, nullptr, 0, 1);
  std::string out = result != nullptr ? result : "<null>";
  ObcFreeUtf8String(result);
  return out;
}

TEST(FunctionLibraryEndToEnd, TheTablesOwnCopyStandsInForAMissingLibrary) {
  testing::TestFolder source_folder;
  testing::TestFolder table_folder;
  std::filesystem::copy_file(SampleLibrary(), source_folder.Path("libsample_functions.so"));
  const std::string source = source_folder.Write("upper.txt",
                                                 "charset = 65001\n"
                                                 "extern \"Sample_Functions.dll\" \"SampleUpper\" 0\n"
                                                 "ascii \"A\" p1\nascii \"B\" p12\nascii \" \" p\n"
                                                 "<;\"x\";;p1346>\n");
  compiler::CompileRequest request;
  request.source_path = source;
  request.output_path = table_folder.Path("upper.obk");
  ASSERT_TRUE(compiler::CompileRuleSource(request).has_value());

  // The table now stands where no library is.
  void* handle = ObcLoad(nullptr, request.output_path.c_str(), nullptr, 0xE0000000u);
  ASSERT_NE(handle, nullptr);
  EXPECT_TRUE(std::filesystem::exists(table_folder.Path("libsample_functions.so")));
  // "a" has no rule: the library takes the rest of the line. Its text keeps
  // the characters that have cells; the others (the table's default
  // character is nothing) go.
  EXPECT_EQ(Translate(handle, "ab ba c"), "AB BA ");
  ObcClose(handle);
}

}  // namespace
}  // namespace obc

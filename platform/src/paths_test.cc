#include "platform/paths.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct SplitCase {
  const char* path;
  const char* folder;
  const char* name;
  const char* extension;
};

class PathSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PathSplit, SplitsAtEitherSeparator) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(FolderPart(c.path), c.folder);
  EXPECT_EQ(FileNamePart(c.path), c.name);
  EXPECT_EQ(ExtensionPart(c.path), c.extension);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathSplit,
    ::testing::Values(SplitCase{"a/b/c.txt", "a/b/", "c.txt", ".txt"},
                      SplitCase{"C:\\rules\\en.obk", "C:\\rules\\", "en.obk", ".obk"},
                      SplitCase{"mixed\\dir/x.tar.gz", "mixed\\dir/", "x.tar.gz", ".gz"},
                      SplitCase{"plain", "", "plain", ""},
                      SplitCase{"dir.d/noext", "dir.d/", "noext", ""},
                      SplitCase{"trailing/", "trailing/", "", ""}, SplitCase{"", "", "", ""}));

TEST(Paths, JoinAddsOneSlashOnlyWhereNeeded) {
  EXPECT_EQ(JoinPath("a", "b.txt"), "a/b.txt");
  EXPECT_EQ(JoinPath("a/", "b.txt"), "a/b.txt");
  EXPECT_EQ(JoinPath("a\\", "b.txt"), "a\\b.txt");
  EXPECT_EQ(JoinPath("", "b.txt"), "b.txt");
}

TEST(Paths, ReplaceExtensionOnlyTouchesTheFileName) {
  EXPECT_EQ(ReplaceExtension("a/src.txt", ".obk"), "a/src.obk");
  EXPECT_EQ(ReplaceExtension("dir.v2/src", ".obk"), "dir.v2/src.obk");
  EXPECT_EQ(ReplaceExtension("x.y.z", ".obk"), "x.y.obk");
}

TEST(Paths, NativeSeparators) { EXPECT_EQ(ToNativeSeparators("a\\b/c\\d"), "a/b/c/d"); }

}  // namespace
}  // namespace platform

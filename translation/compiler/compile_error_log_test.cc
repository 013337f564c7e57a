#include "compiler/compile_error_log.h"

#include <gtest/gtest.h>

#include <string>

#include "obc64/obc64.h"

namespace obc::compiler {
namespace {

TEST(CompileErrorLog, RecordsTakeTheLinePartOnlyAfterTheFirstLine) {
  ReportCompileError(0, nullptr, 0, nullptr);
  ReportCompileError(4, "a.txt", 12, "Multiple defines of definition \"%s\"", "TAB");
  ReportCompileError(22, "/x/b.txt", 0, "Can not open file");
  EXPECT_EQ(CompileErrorLogText(),
            "Error: 4. File: a.txt. Line: 12. Multiple defines of definition \"TAB\"\n"
            "Error: 22. File: /x/b.txt. Can not open file\n");
  EXPECT_EQ(LastCompileErrorNumber(), 22);
}

TEST(CompileErrorLog, MissingFileOrMessageWritesNothingButSetsTheNumber) {
  ReportCompileError(0, nullptr, 0, nullptr);
  ReportCompileError(5, nullptr, 3, "lost");
  EXPECT_EQ(LastCompileErrorNumber(), 5);
  ReportCompileError(6, "a.txt", 3, nullptr);
  EXPECT_EQ(LastCompileErrorNumber(), 6);
  EXPECT_EQ(CompileErrorLogText(), "");
}

TEST(CompileErrorLog, NumberZeroStartsANewEmptyLog) {
  ReportCompileError(0, nullptr, 0, nullptr);
  ReportCompileError(2, "a.txt", 1, "Can not resolve defines");
  ReportCompileError(0, nullptr, 0, nullptr);
  EXPECT_EQ(CompileErrorLogText(), "");
  EXPECT_EQ(LastCompileErrorNumber(), 0);
}

TEST(CompileErrorLog, GetErrorHandsOutTheLogOnlyAfterAnError) {
  ReportCompileError(0, nullptr, 0, nullptr);
  ReportCompileError(900, "a.txt", 0, "The rules are not ordered properly");
  const char* text = ObcErrorEx_GetError();
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "Error: 900. File: a.txt. The rules are not ordered properly\n");
  // The text handed out is a copy: a later record does not move it.
  ReportCompileError(2, "a.txt", 4, "Can not create binary rule file");
  EXPECT_STREQ(text, "Error: 900. File: a.txt. The rules are not ordered properly\n");
  EXPECT_STREQ(ObcErrorEx_GetError(),
               "Error: 900. File: a.txt. The rules are not ordered properly\n"
               "Error: 2. File: a.txt. Line: 4. Can not create binary rule file\n");

  ReportCompileError(0, nullptr, 0, nullptr);
  EXPECT_EQ(ObcErrorEx_GetError(), nullptr);
  // That call closed the log: records are dropped until a new log starts.
  ReportCompileError(3, "a.txt", 1, "dropped");
  EXPECT_EQ(ObcErrorEx_GetError(), nullptr);
}

TEST(CompileErrorLog, CloseDropsTheTextAndLaterRecords) {
  ReportCompileError(0, nullptr, 0, nullptr);
  ReportCompileError(2, "a.txt", 4, "Can not resolve long lines");
  ObcErrorEx_Close();
  EXPECT_EQ(CompileErrorLogText(), "");
  ReportCompileError(2, "a.txt", 4, "Can not resolve long lines");
  EXPECT_EQ(ObcErrorEx_GetError(), nullptr);
  ReportCompileError(0, nullptr, 0, nullptr);
  ReportCompileError(2, "a.txt", 4, "Can not resolve long lines");
  EXPECT_STREQ(ObcErrorEx_GetError(),
               "Error: 2. File: a.txt. Line: 4. Can not resolve long lines\n");
}

}  // namespace
}  // namespace obc::compiler

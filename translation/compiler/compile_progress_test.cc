#include "compiler/compile_progress.h"

#include <gtest/gtest.h>

#include <vector>

namespace obc::compiler {
namespace {

struct Call {
  int32_t position;
  int32_t total;
  int32_t value;
  bool operator==(const Call&) const = default;
};

std::vector<Call> calls;
int32_t answer = 1;

int32_t Record(int32_t position, int32_t total, int32_t value) {
  calls.push_back({position, total, value});
  return answer;
}

class CompileProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    answer = 1;
  }
  CompileProgress progress_;
};

TEST_F(CompileProgressTest, ReportsNothingWithoutCallbackOrPhase) {
  EXPECT_EQ(progress_.Report(0, 10), 1);
  progress_.StartPhase(17, 100, nullptr, 5);
  EXPECT_EQ(progress_.Report(0, 10), 1);
  EXPECT_TRUE(calls.empty());
}

TEST_F(CompileProgressTest, PositionsFollowStepAndReadPosition) {
  const std::string source(100, 'x');
  EXPECT_EQ(progress_.Command(-17, source, 0, &Record, 7), 1);
  EXPECT_EQ(progress_.Command(0, {}, 49, nullptr, 0), 1);  // step 0: 0 * 100 + 49 + 1
  EXPECT_EQ(progress_.Command(2, {}, 9, nullptr, 0), 1);   // step 2: 200 + 9 + 1
  EXPECT_EQ(progress_.Command(0, {}, 19, nullptr, 0), 1);  // stays in step 2
  EXPECT_EQ(calls, (std::vector<Call>{{50, 1700, 7}, {210, 1700, 7}, {220, 1700, 7}}));
}

TEST_F(CompileProgressTest, NeverGoesBack) {
  progress_.StartPhase(17, 100, &Record, 0);
  progress_.Report(1, 999);   // a stage whose own text is larger than the unit
  progress_.Report(2, 0);     // lower per-mille value than reached
  progress_.Report(0, 1500);  // same per-mille, lower position
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].position, 1100);
  // The highest per-mille value scaled back (1099) stays below the position
  // already passed, which is kept.
  EXPECT_EQ(calls[1].position, 1100);
  EXPECT_EQ(calls[2].position, 1701);
  for (std::size_t i = 1; i < calls.size(); ++i)
    EXPECT_GE(calls[i].position, calls[i - 1].position);
  // Forgetting the highest value lets the meter start again.
  progress_.ForgetHighest();
  progress_.StartPhase(17, 100, &Record, 0);
  progress_.Report(0, 0);
  EXPECT_EQ(calls.back().position, 1);
}

TEST_F(CompileProgressTest, LastStepReportsTheTotal) {
  progress_.StartPhase(17, 100, &Record, 3);
  progress_.Report(17, 0);
  EXPECT_EQ(calls, (std::vector<Call>{{1700, 1700, 3}}));
}

TEST_F(CompileProgressTest, AnEmptyStreamStopsAtTheFirstReport) {
  progress_.StartPhase(17, 0, &Record, 3);
  EXPECT_EQ(progress_.Report(0, 0), 0);
  EXPECT_TRUE(calls.empty());
}

TEST_F(CompileProgressTest, TheCallbackStopsTheStages) {
  progress_.StartPhase(17, 100, &Record, 3);
  answer = 0;
  EXPECT_FALSE(progress_.LineRead(5));
  progress_.Command(kForgetCallback, {}, 0, nullptr, 0);
  EXPECT_TRUE(progress_.LineRead(5));
  EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
}  // namespace obc::compiler

#include "base/status.h"

#include <gtest/gtest.h>

namespace obc {
namespace {

TEST(Status, CarriesCodeAndMessage) {
  EXPECT_TRUE(Status::Ok().ok());
  EXPECT_EQ(Status::Ok().ToString(), "OK");
  const Status s = Status::Corruption("bad magic number");
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(s.code(), Status::Code::kCorruption);
  EXPECT_EQ(s.ToString(), "Corruption: bad magic number");
}

TEST(Result, HoldsAValueOrAStatus) {
  Result<int> good = 7;
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(*good, 7);
  Result<int> bad = Status::NotFound("no entry 12");
  EXPECT_FALSE(bad.ok());
  EXPECT_EQ(bad.status().message(), "no entry 12");
}

}  // namespace
}  // namespace obc

#include "base/little_endian.h"

#include <gtest/gtest.h>

#include <limits>

namespace obc::le {
namespace {

TEST(LittleEndian, WriterLaysOutBytesLowFirstAndPatches) {
  ByteWriter w;
  w.Append32(0x0155AAFF);
  w.Append16(0x1234);
  w.AppendI32(-2);
  w.PadTo(4);
  EXPECT_EQ(w.size(), 12u);
  w.Patch32(0, 0xDEADBEEF);
  const std::string expected("\xEF\xBE\xAD\xDE\x34\x12\xFE\xFF\xFF\xFF\x00\x00", 12);
  EXPECT_EQ(w.bytes(), expected);
}

TEST(LittleEndian, ViewReadsBackWhatTheWriterWrote) {
  ByteWriter w;
  w.Append32(0x30002);
  w.Append16(0xBEEF);
  w.AppendI32(-5);
  const ByteView v(w.bytes());
  uint32_t u = 0;
  uint16_t h = 0;
  int32_t i = 0;
  ASSERT_TRUE(v.Read32(0, &u));
  ASSERT_TRUE(v.Read16(4, &h));
  ASSERT_TRUE(v.ReadI32(6, &i));
  EXPECT_EQ(u, 0x30002u);
  EXPECT_EQ(h, 0xBEEF);
  EXPECT_EQ(i, -5);
}

TEST(LittleEndian, ReadsOutsideTheViewFailAndZeroTheOutput) {
  const std::string bytes(6, '\x7F');
  const ByteView v(bytes);
  uint32_t u = 99;
  EXPECT_TRUE(v.Read32(2, &u));
  EXPECT_FALSE(v.Read32(3, &u));
  EXPECT_EQ(u, 0u);
  EXPECT_FALSE(v.Read32(std::numeric_limits<std::size_t>::max() - 1, &u));
  EXPECT_FALSE(v.Contains(4, std::numeric_limits<std::size_t>::max()));
  EXPECT_EQ(v.Sub(5, 2).size(), 0u);
  EXPECT_EQ(v.Sub(6, 0).size(), 0u);
}

TEST(LittleEndian, CStringNeedsItsTerminatorInsideTheView) {
  const std::string bytes("ab\0cd", 5);
  const ByteView v(bytes);
  std::string_view s;
  ASSERT_TRUE(v.ReadCString(0, &s));
  EXPECT_EQ(s, "ab");
  ASSERT_TRUE(v.ReadCString(2, &s));
  EXPECT_EQ(s, "");
  EXPECT_FALSE(v.ReadCString(3, &s));  // "cd" runs to the end
  EXPECT_FALSE(v.ReadCString(5, &s));
}

}  // namespace
}  // namespace obc::le

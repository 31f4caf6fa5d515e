/*
 * Checks that a UTC time is written as date, T, time and Z, first for fixed times and then for the
 * shape of the current one.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "base/stamps.hpp"

namespace korvi {
namespace {

TEST(CompactStamp, TheTimeToTheSecondInUtcWithoutSeparators) {
  using namespace std::chrono;
  const sys_days day = year{2026} / 12 / 6;
  const struct {
    nanoseconds since_midnight;
    const char* text;
  } cases[] = {
      {hours{10} + minutes{45} + seconds{3}, "20261206T104503Z"},
      {nanoseconds{0}, "20261206T000000Z"},
      // The fraction is dropped, never rounded up into the next second.
      {hours{23} + minutes{59} + seconds{59} + nanoseconds{999999999}, "20261206T235959Z"},
  };
  // The cast is needed because the system clock's tick may be coarser than a nanosecond.
  for (const auto& c : cases) {
    EXPECT_EQ(format_compact_utc(system_clock::time_point(duration_cast<system_clock::duration>(
                  day.time_since_epoch() + c.since_midnight))),
              c.text);
  }
  const std::string now = compact_utc_now();
  // Eight date digits, T, six time digits and Z make 16; the assert also guards the index below.
  ASSERT_EQ(now.size(), 16u);
  EXPECT_EQ(now[8], 'T');
  EXPECT_EQ(now.back(), 'Z');
}

}  // namespace
}  // namespace korvi

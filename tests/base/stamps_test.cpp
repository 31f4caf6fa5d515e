// Timestamps and identifiers.
#include "base/stamps.hpp"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <set>

namespace korvi {
namespace {

// The fraction is written with none, three, six or nine digits, the fewest of these that lose
// nothing: 120 ms gives .120, one microsecond .000001, and 123456700 ns keeps its two closing
// zeros.
TEST(Stamps, FractionDigits) {
  using namespace std::chrono;
  const sys_days day = year{2026} / 12 / 16;
  struct Case {
    nanoseconds since_midnight;
    const char* text;
    const char* compact;  // the fraction dropped, never rounded into the next second
  };
  const Case cases[] = {
      {hours{12}, "2026-12-16T12:00:00+00:00", "20261216T120000Z"},
      {hours{12} + milliseconds{120}, "2026-12-16T12:00:00.120+00:00", "20261216T120000Z"},
      {hours{12} + microseconds{1}, "2026-12-16T12:00:00.000001+00:00", "20261216T120000Z"},
      {hours{12} + nanoseconds{123456700}, "2026-12-16T12:00:00.123456700+00:00",
       "20261216T120000Z"},
      {hours{23} + minutes{59} + seconds{59} + nanoseconds{999999999},
       "2026-12-16T23:59:59.999999999+00:00", "20261216T235959Z"},
      {hours{10} + minutes{45} + seconds{3}, "2026-12-16T10:45:03+00:00", "20261216T104503Z"},
      {nanoseconds{0}, "2026-12-16T00:00:00+00:00", "20261216T000000Z"},
  };
  for (const auto& c : cases) {
    // The clock's own unit differs between platforms and may be coarser than a nanosecond, so the
    // sum needs an explicit cast. The nine-digit cases count on a clock that holds nanoseconds.
    const system_clock::time_point time(
        duration_cast<system_clock::duration>(day.time_since_epoch() + c.since_midnight));
    EXPECT_EQ(format_rfc3339(time), c.text);
    EXPECT_EQ(format_compact_utc(time), c.compact);
  }
  EXPECT_EQ(
      format_rfc3339(system_clock::time_point(sys_days(year{1999} / 1 / 2).time_since_epoch())),
      "1999-01-02T00:00:00+00:00");
  const std::string now = now_rfc3339();
  // Without a fraction there are 19 characters up to the seconds and 6 for the offset; a fraction
  // only adds to that.
  EXPECT_GE(now.size(), 25u);
  EXPECT_EQ(now.substr(now.size() - 6), "+00:00");
  EXPECT_EQ(now[10], 'T');
  const std::string compact = compact_utc_now();
  ASSERT_EQ(compact.size(), 16u);
  EXPECT_EQ(compact[8], 'T');
  EXPECT_EQ(compact.back(), 'Z');
}

TEST(Stamps, UuidShape) {
  std::array<std::uint8_t, 16> ones{};
  ones.fill(0xFF);
  // Set bits show what is forced: byte 6 turns from ff to 4f for the version, byte 8 from ff to bf
  // for the variant. From zeros they become 40 and 80.
  EXPECT_EQ(uuid_v4_from_bytes(ones), "ffffffff-ffff-4fff-bfff-ffffffffffff");
  EXPECT_EQ(uuid_v4_from_bytes({}), "00000000-0000-4000-8000-000000000000");

  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    auto id = new_uuid_v4();
    ASSERT_TRUE(id.ok()) << id.error();
    const std::string& s = *id;
    ASSERT_EQ(s.size(), 36u);
    for (std::size_t p = 0; p < s.size(); ++p) {
      if (p == 8 || p == 13 || p == 18 || p == 23) {
        EXPECT_EQ(s[p], '-');
      } else {
        EXPECT_TRUE((s[p] >= '0' && s[p] <= '9') || (s[p] >= 'a' && s[p] <= 'f')) << s;
      }
    }
    EXPECT_EQ(s[14], '4') << s;
    // The variant fixes the top two bits of this digit to 10, which leaves 8, 9, a or b.
    EXPECT_NE(std::string("89ab").find(s[19]), std::string::npos) << s;
    seen.insert(s);
  }
  // A repeated identifier would leave the set smaller than the number of rounds.
  EXPECT_EQ(seen.size(), 200u);
}

}  // namespace
}  // namespace korvi

/*
 * Turns clock times and 16-byte arrays into text. Both time formatters split a time point into a
 * calendar day and the time within it; system_clock counts UTC, so no time zone enters, and the
 * two "now" functions just pass in the current time. A new identifier starts as kernel random
 * bytes in new_uuid_v4 and goes through uuid_v4_from_bytes to uuid_from_bytes, which sets the
 * marker bits and writes the hex. Nothing is shared between calls.
 */
#include "base/stamps.hpp"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace korvi {

std::string format_rfc3339(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto ns = time_point_cast<nanoseconds>(time);
  // floor, not a truncating cast, keeps ns - day within one day even before 1970: one second
  // before the epoch is 1969-12-31 23:59:59.
  const auto day = floor<days>(ns);
  const year_month_day date{day};
  const hh_mm_ss clock{ns - day};
  const auto sub = static_cast<long long>(clock.subseconds().count());  // 0..999'999'999

  char buf[48];
  int n = std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02lld",
                        static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                        static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                        static_cast<int>(clock.minutes().count()),
                        static_cast<long long>(clock.seconds().count()));
  std::string out(buf, static_cast<std::size_t>(n));
  // The shortest of 3, 6 or 9 digits that shows the sub-second part exactly.
  if (sub != 0) {
    // The zero padding keeps the place value: 5'000'000 ns gives ".005", while 120'500'000 ns
    // fails this test and gives ".120500".
    if (sub % 1'000'000 == 0)
      n = std::snprintf(buf, sizeof buf, ".%03lld", sub / 1'000'000);
    else if (sub % 1'000 == 0)
      n = std::snprintf(buf, sizeof buf, ".%06lld", sub / 1'000);
    else
      n = std::snprintf(buf, sizeof buf, ".%09lld", sub);
    out.append(buf, static_cast<std::size_t>(n));
  }
  out += "+00:00";
  return out;
}

std::string now_rfc3339() { return format_rfc3339(std::chrono::system_clock::now()); }

std::string format_compact_utc(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // The fraction is dropped, never rounded up: 10:45:03.999 still gives 104503.
  const auto seconds = floor<std::chrono::seconds>(time);
  const auto day = floor<days>(seconds);
  const year_month_day date{day};
  const hh_mm_ss clock{seconds - day};
  char buf[32];
  const int n = std::snprintf(
      buf, sizeof buf, "%04d%02u%02uT%02d%02d%02lldZ", static_cast<int>(date.year()),
      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
      static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
      static_cast<long long>(clock.seconds().count()));
  return std::string(buf, static_cast<std::size_t>(n));
}

std::string compact_utc_now() { return format_compact_utc(std::chrono::system_clock::now()); }

std::string uuid_v4_from_bytes(std::array<std::uint8_t, 16> bytes) {
  return uuid_from_bytes(bytes, 4);
}

std::string uuid_from_bytes(std::array<std::uint8_t, 16> bytes, int version) {
  static constexpr char kHex[] = "0123456789abcdef";
  // The version replaces the high four bits and the low four stay: 0xAB with version 4 becomes
  // 0x4B.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | (version << 4));
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // the standard variant
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 0xF]);
  }
  return out;
}

Result<std::string> new_uuid_v4() {
  std::array<std::uint8_t, 16> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    // getrandom may deliver fewer bytes than asked for, so each pass requests only the rest,
    // placed after those already filled.
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      // A signal that interrupts the call is no failure; the same request is made again.
      if (errno == EINTR) continue;
      return fail(std::string("Failed to generate a random identifier: ") + std::strerror(errno));
    }
    filled += static_cast<std::size_t>(got);
  }
  return uuid_v4_from_bytes(bytes);
}

}  // namespace korvi

#pragma once
// The stamps that records and file names carry: the current time as RFC 3339
// text or as a compact stamp, and new random identifiers.
#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "base/result.hpp"

namespace korvi {

// "YYYY-MM-DDTHH:MM:SS[.fff|.ffffff|.fffffffff]+00:00": no fraction when the
// sub-second part is zero, else 3, 6 or 9 digits, whichever is exact.
std::string format_rfc3339(std::chrono::system_clock::time_point time);
// The current UTC time in that form.
std::string now_rfc3339();

// "20261216T104503Z": the time to the second in UTC, a stamp that sorts and is
// a valid part of a file name everywhere (no ":").
std::string format_compact_utc(std::chrono::system_clock::time_point time);
// The current UTC time in that form.
std::string compact_utc_now();

// A random version 4 UUID from the kernel's random source: 36 characters,
// lower-case hex in groups of 8-4-4-4-12. Fails only when no random bytes can
// be had.
Result<std::string> new_uuid_v4();
// The version 4 UUID text of 16 bytes (version and variant bits set here).
std::string uuid_v4_from_bytes(std::array<std::uint8_t, 16> bytes);
// The UUID text of 16 bytes with the given version (1 to 8) and the standard
// variant set.
std::string uuid_from_bytes(std::array<std::uint8_t, 16> bytes, int version);

}  // namespace korvi

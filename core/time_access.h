// The library's own way into TimeOfDay, and how the program's reading found
// a time that its 12-hour output writes as read.
//
//   TimeAccess::Make(20, 5, 0)            // 20:05:00, unchecked
//   WriteTime(out, time, clock, layout, Written::kHourOver12Am)  // "13:05 am"
#pragma once

#include <ambrelon/time.h>

#include <cstdint>

namespace ambrelon::detail {

// "13:05" read by the program's rule is written 13:05 am on its 12-hour
// clock, and "0 pm" is written 00 pm. Neither is part of the time's value,
// so it travels beside it, in the program's own reading.
enum class Written : std::uint8_t { kAsMeant, kHourOver12Am, kZeroPm };

struct TimeAccess {
  // The fields are in range: the callers have checked them.
  static constexpr TimeOfDay Make(int hour, int minute, int second, int nanosecond = 0) noexcept {
    return TimeOfDay(hour, minute, second, std::uint32_t(nanosecond));
  }
};

}  // namespace ambrelon::detail

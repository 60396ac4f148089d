// The library's own way into TimeOfDay: building one with how the
// program's reading found it, and reading that back for its rendering.
#pragma once

#include <ambrelon/time.h>

#include <cstdint>

namespace ambrelon::detail {

struct TimeAccess {
  using Written = TimeOfDay::Written;

  static constexpr TimeOfDay Make(int hour, int minute, int second, int nanosecond = 0,
                                  Written written = Written::kAsMeant) noexcept {
    return TimeOfDay(hour, minute, second, std::uint32_t(nanosecond), written);
  }
  static constexpr Written WrittenOf(const TimeOfDay& time) noexcept { return time.written_; }
};

}  // namespace ambrelon::detail

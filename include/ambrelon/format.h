// Rendering a time of day on the 12-hour or the 24-hour clock.
//
//   #include <ambrelon/format.h>
//   ambrelon::TimeFormat f{ambrelon::Clock::k12Hour, ambrelon::Fields::kHourMinute, true};  // H:MM am
//   ambrelon::TimeText s = ambrelon::FormatTime(*ambrelon::TimeOfDay::FromFields(20, 5), f);
//   // s.view() == "8:05 pm"
//
// Nothing here allocates, reads global state or depends on the caller's
// floating-point settings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ambrelon/time.h"

namespace ambrelon {

enum class Clock : unsigned char { k12Hour, k24Hour };

// The fields written: HH, HH:MM or HH:MM:SS.
enum class Fields : unsigned char { kHour = 1, kHourMinute = 2, kHourMinuteSecond = 3 };

// The 24-hour clock writes 00 to 24 ("24:00:00" is the end of the day);
// the 12-hour clock writes 01 to 12 and " am" or " pm". With short_hour the
// hour has no leading zero (H, H:MM, H:MM:SS).
struct TimeFormat {
  Clock clock = Clock::k24Hour;
  Fields fields = Fields::kHourMinuteSecond;
  bool short_hour = false;

  friend constexpr bool operator==(const TimeFormat& a, const TimeFormat& b) noexcept {
    return a.clock == b.clock && a.fields == b.fields && a.short_hour == b.short_hour;
  }
  friend constexpr bool operator!=(const TimeFormat& a, const TimeFormat& b) noexcept { return !(a == b); }
};

// A rendered time: at most "12:59:59 pm", held by value.
class TimeText {
 public:
  static constexpr std::size_t kCapacity = 11;

  constexpr TimeText() noexcept = default;
  // The first kCapacity characters of text.
  constexpr explicit TimeText(std::string_view text) noexcept {
    for (char c : text.substr(0, kCapacity)) data_[size_++] = c;
  }

  constexpr const char* data() const noexcept { return data_; }
  constexpr std::size_t size() const noexcept { return size_; }
  constexpr bool empty() const noexcept { return size_ == 0; }
  constexpr std::string_view view() const noexcept { return std::string_view(data_, size_); }
  constexpr operator std::string_view() const noexcept { return view(); }
  std::string str() const { return std::string(data_, size_); }

  friend constexpr bool operator==(const TimeText& a, const TimeText& b) noexcept { return a.view() == b.view(); }
  friend constexpr bool operator!=(const TimeText& a, const TimeText& b) noexcept { return a.view() != b.view(); }

 private:
  char data_[kCapacity] = {};
  unsigned char size_ = 0;
};

TimeText FormatTime(const TimeOfDay& time, const TimeFormat& format) noexcept;

// FormatTime into the caller's buffer of size characters, as fmt's
// format_to_n writes: at most size characters, and the whole length.
//   char line[32];
//   FormatToResult r = FormatTimeTo(line, sizeof line, time, format);  // r.size <= TimeText::kCapacity
struct FormatToResult {
  char* out;         // past the last character written
  std::size_t size;  // the whole text's length, written or not
};
FormatToResult FormatTimeTo(char* out, std::size_t size, const TimeOfDay& time, const TimeFormat& format) noexcept;

}  // namespace ambrelon

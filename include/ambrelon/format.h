// Rendering a time of day on the 12-hour or the 24-hour clock.
//
//   #include <ambrelon/format.h>
//   ambrelon::TimeFormat f = ambrelon::FormatFromAnswer("3M");  // HH:MM:SS, 24-hour
//   ambrelon::TimeText s = ambrelon::FormatTime({8, 0, 0, ambrelon::Designator::kPm}, f);
//   // s.view() == "20:00:00"
//
// Nothing here allocates, reads global state or depends on the caller's
// floating-point settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ambrelon/time.h"

namespace ambrelon {

enum class Clock : unsigned char { k12Hour, k24Hour };

// Which fields are written and how: 1 HH, 2 HH:MM, 3 HH:MM:SS; with
// short_hour the hour has no leading zero (H, H:MM, H:MM:SS).
struct TimeFormat {
  Clock clock = Clock::k24Hour;
  int fields = 3;  // 0 to 3
  bool short_hour = false;

  friend constexpr bool operator==(const TimeFormat& a, const TimeFormat& b) noexcept {
    return a.clock == b.clock && a.fields == b.fields && a.short_hour == b.short_hour;
  }
  friend constexpr bool operator!=(const TimeFormat& a, const TimeFormat& b) noexcept { return !(a == b); }
};

// A format code as the program's prompt offers it: 1, 2, 3 and 5, 6, 7 (the
// bit of value 4 shortens the hour). Codes of 8 and above write all three
// fields; 0, 4 and negative codes write none.
constexpr TimeFormat FormatFromCode(std::int32_t code, Clock clock) noexcept {
  const std::int32_t fields = code & ~std::int32_t(4);
  return TimeFormat{clock, fields <= 0 ? 0 : fields >= 3 ? 3 : int(fields), (code & 4) != 0};
}

// An answer as typed at the program's prompt: an M or m anywhere asks for
// the 24-hour clock, and the rest is read as a number and rounded to the
// nearest code, ties to even ("3M", "m3" and "3.0m" are all HH:MM:SS,
// 24-hour; "2.5" is code 2; no number is code 0).
TimeFormat FormatFromAnswer(std::string_view answer);

struct Conversion;
class TimeText;
TimeText FormatTime(const TimeOfDay& time, const TimeFormat& format) noexcept;

// A rendered time: at most "12:59:59 pm", held by value. Aligned so that
// copies move whole words.
class alignas(8) TimeText {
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

 private:
  friend TimeText FormatTime(const TimeOfDay& time, const TimeFormat& format) noexcept;
  friend Conversion ConvertTime(std::string_view, const TimeFormat&, Reading, std::string_view) noexcept;

  char data_[kCapacity] = {};
  unsigned char size_ = 0;
};

// The time's fields as the format selects them, and on the 12-hour clock a
// blank and "am" or "pm" (written even when no field is). The empty text
// for a time that is not valid (see IsValid).
TimeText FormatTime(const TimeOfDay& time, const TimeFormat& format) noexcept;

// FormatTime writing to out, which has room for TimeText::kCapacity
// characters; returns the end of what it wrote. For callers that fill
// their own buffer, as fmt's format_to does:
//   char* end = FormatTimeTo(line, time, format);
char* FormatTimeTo(char* out, const TimeOfDay& time, const TimeFormat& format) noexcept;

}  // namespace ambrelon

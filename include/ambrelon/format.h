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
#include <optional>
#include <string>
#include <string_view>

#include "ambrelon/locale.h"
#include "ambrelon/time.h"

namespace ambrelon {

namespace detail {
struct TimeTextWriter;
}  // namespace detail

inline namespace v1 {

enum class Clock : unsigned char { k12Hour, k24Hour };

// The fields written: HH, HH:MM or HH:MM:SS.
enum class Fields : unsigned char { kHour = 1, kHourMinute = 2, kHourMinuteSecond = 3 };

// How many digits of a second's fraction are written after the seconds:
// 0 to 9, cut, never rounded, so no time rounds into the next second.
class FractionDigits {
 public:
  // More than 9 is 9, less than 0 is 0.
  constexpr FractionDigits(int count = 0) noexcept : count_(count < 0 ? 0 : count > 9 ? 9 : count) {}
  constexpr int count() const noexcept { return count_; }
  friend constexpr bool operator==(FractionDigits a, FractionDigits b) noexcept { return a.count_ == b.count_; }
  friend constexpr bool operator!=(FractionDigits a, FractionDigits b) noexcept { return a.count_ != b.count_; }

 private:
  int count_;
};

// The 24-hour clock writes 00 to 24 ("24:00:00" is the end of the day);
// the 12-hour clock writes 01 to 12 and " am" or " pm". With short_hour the
// hour has no leading zero (H, H:MM, H:MM:SS). A time with a zone has it
// written after: "20:00:00Z", "20:00:00+05:30", "8:00 pm EST".
struct TimeFormat {
  Clock clock = Clock::k24Hour;
  Fields fields = Fields::kHourMinuteSecond;
  bool short_hour = false;
  FractionDigits fraction = 0;  // written only with the seconds
  // Written as this locale writes the clock and fields, with its digits
  // and day-period words ("오후 8:05"); no fraction or zone then.
  std::optional<Locale> locale = std::nullopt;

  friend constexpr bool operator==(const TimeFormat& a, const TimeFormat& b) noexcept {
    return a.clock == b.clock && a.fields == b.fields && a.short_hour == b.short_hour && a.fraction == b.fraction &&
           a.locale == b.locale;
  }
  friend constexpr bool operator!=(const TimeFormat& a, const TimeFormat& b) noexcept { return !(a == b); }
};

// A rendered time, held by value: room for a time with its fraction and
// zone, and for a pattern's own text around it.
class TimeText {
 public:
  static constexpr std::size_t kCapacity = 96;

  constexpr TimeText() noexcept : data_() {}
  // The first kCapacity characters of text.
  constexpr explicit TimeText(std::string_view text) noexcept
      : data_(), size_(static_cast<unsigned char>(text.size() < kCapacity ? text.size() : kCapacity)) {
    for (std::size_t i = 0; i < size_; ++i) data_[i] = text[i];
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
  // The converters write a result in place, with nothing stored first
  // past what they write.
  friend struct ::ambrelon::detail::TimeTextWriter;
  struct Unwritten {};
  explicit TimeText(Unwritten) noexcept {}
  // Written by write(data_), which gives the size.
  template <class Write>
  TimeText(Unwritten, Write write) noexcept : size_(static_cast<unsigned char>(write(data_))) {}
  char data_[kCapacity];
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

}  // namespace v1
}  // namespace ambrelon

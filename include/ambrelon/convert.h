// Converting a time text to another form in one call.
//
//   #include <ambrelon/convert.h>
//   using namespace ambrelon;
//   Conversion c = ConvertTime("8:00 pm", TimeFormat{});  // HH:MM:SS, 24-hour
//   if (c) std::cout << c.text.view();                  // 20:00:00
//
// Pure and thread-safe; the result is a value, nothing is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "ambrelon/format.h"
#include "ambrelon/pattern.h"
#include "ambrelon/time.h"

namespace ambrelon {
namespace detail {

// How a converter's short paths write a time, worked out once from its
// format: "HH:MM:SS" is 8 bytes of fields.
struct PlainLayout {
  std::uint8_t fields_size;      // 2, 5 or 8
  std::uint8_t fraction_size;    // the "." and its digits; 0 unless the seconds are written
  std::uint8_t designator_size;  // " am": 3 on the 12-hour clock, else 0
  bool short_hour;
};

class LocaleShapeMemo;

}  // namespace detail

inline namespace v1 {

enum class ConvertStatus : unsigned char {
  kConverted,   // text holds the result
  kMissing,     // a blank text under Reading::kSafe: no time, and no error
  kUnreadable,  // the text is no valid time
};

struct Conversion {
  ConvertStatus status = ConvertStatus::kUnreadable;
  TimeText text;                           // empty unless converted
  Unreadable why = Unreadable::kNotATime;  // for kUnreadable

  constexpr explicit operator bool() const noexcept { return status == ConvertStatus::kConverted; }
};

// ParseTime, then FormatTime.
Conversion ConvertTime(std::string_view text, const TimeFormat& format, const ReadOptions& options = {}) noexcept;
//   ConvertTime("8:00 pm", *ReadPattern("%H:%M").pattern).text.view() == "20:00"
Conversion ConvertTime(std::string_view text, const TimePattern& pattern, const ReadOptions& options = {}) noexcept;

// ConvertTime into the caller's buffer of size characters, as
// FormatTimeTo writes: nothing unless converted. With size at least
// TimeText::kCapacity, characters past the result up to that capacity
// may change.
struct ConvertToResult {
  ConvertStatus status;
  char* out;         // past the last character written
  std::size_t size;  // the whole text's length, written or not
  Unreadable why;    // for kUnreadable
};
ConvertToResult ConvertTimeTo(char* out, std::size_t size, std::string_view text, const TimeFormat& format,
                              const ReadOptions& options = {}) noexcept;

// A format and reading options looked at once, for converting a column:
// the results of ConvertTime and ConvertTimeTo with them, for less work a
// text. The options' separator is a view, so its text must outlive this.
//
//   const TimeConverter to_24_hour(TimeFormat{});
//   char line[TimeText::kCapacity];
//   for (std::string_view text : column) {
//     ConvertToResult r = to_24_hour.ConvertTo(line, sizeof line, text);
//   }
class ShapeMemo;

class TimeConverter {
 public:
  explicit TimeConverter(const TimeFormat& format, const ReadOptions& options = {}) noexcept;
  explicit TimeConverter(const TimePattern& pattern, const ReadOptions& options = {}) noexcept;

  Conversion Convert(std::string_view text) const noexcept;
  ConvertToResult ConvertTo(char* out, std::size_t size, std::string_view text) const noexcept;
  // The same, for a column's texts on one thread: other locales' forms
  // are then read by what memo keeps of those before.
  ConvertToResult ConvertTo(char* out, std::size_t size, std::string_view text, ShapeMemo& memo) const noexcept;

  // The format, or the pattern when there is one.
  const TimeFormat& format() const noexcept { return format_; }
  const std::optional<TimePattern>& pattern() const noexcept { return pattern_; }
  const ReadOptions& options() const noexcept { return options_; }

 private:
  TimeFormat format_;
  std::optional<TimePattern> pattern_;
  ReadOptions options_;
  detail::PlainLayout plain_;
  // The common shapes take short paths: with the safe reading, ":" and no
  // locale; the shortest when no date may come before them.
  bool shapes_, shortest_;

  ConvertToResult ConvertThrough(char* out, std::size_t size, std::string_view text, ShapeMemo* memo) const noexcept;
};

// The shapes of other locales' times a column has shown, as their texts'
// bytes less the clock's digits, so that a text of one is read by a
// compare: the same results, for less work a text. 18 KiB; for one thread.
//
//   ShapeMemo memo;
//   for (std::string_view text : column) to_24_hour.ConvertTo(line, sizeof line, text, memo);
class ShapeMemo {
 public:
  ShapeMemo();
  ~ShapeMemo();

 private:
  friend class detail::LocaleShapeMemo;
  std::unique_ptr<detail::LocaleShapeMemo> skeletons_;
};

}  // namespace v1
}  // namespace ambrelon

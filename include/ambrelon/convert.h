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

class ShapeMemo;
class ConverterShapeMemo;

}  // namespace v1

// The names whose layout changed since v1: code built against v1 links to
// none of them by mistake.
inline namespace v2 {

// A format and reading options looked at once, for converting a column:
// the results of ConvertTime and ConvertTimeTo with them, for less work a
// text. Which readings a text goes through, and in what order, is decided
// here once. The options' separator is a view, so its text must outlive
// this.
//
//   const TimeConverter to_24_hour(TimeFormat{});
//   char line[TimeText::kCapacity];
//   for (std::string_view text : column) {
//     ConvertToResult r = to_24_hour.ConvertTo(line, sizeof line, text);
//     if (r.status == ConvertStatus::kConverted) std::cout << std::string_view(line, r.size) << '\n';
//   }
class TimeConverter {
 public:
  explicit TimeConverter(const TimeFormat& format, const ReadOptions& options = {}) noexcept;
  explicit TimeConverter(const TimePattern& pattern, const ReadOptions& options = {}) noexcept;

  Conversion Convert(std::string_view text) const noexcept;
  ConvertToResult ConvertTo(char* out, std::size_t size, std::string_view text) const noexcept;
  // The same, for a column's texts on one thread: other locales' forms
  // are then read by what memo keeps of those before.
  ConvertToResult ConvertTo(char* out, std::size_t size, std::string_view text, ShapeMemo& memo) const noexcept;
  // The same with a memo made for this converter, which it takes as it
  // is, with no test of its own.
  ConvertToResult ConvertTo(char* out, std::size_t size, std::string_view text,
                            ConverterShapeMemo& memo) const noexcept;

  // The format, or the pattern when there is one.
  const TimeFormat& format() const noexcept { return format_; }
  const std::optional<TimePattern>& pattern() const noexcept { return pattern_; }
  const ReadOptions& options() const noexcept { return options_; }

 private:
  TimeFormat format_;
  std::optional<TimePattern> pattern_;
  ReadOptions options_;
  // The readings a text goes through and how their time is written,
  // worked out once by core/convert_time.cpp.
  struct Plan {
    // How the plain writer writes a time: its fields, fraction and
    // designator in bytes, and whether the hour is short.
    std::uint8_t fields_size, fraction_size, designator_size;
    bool short_hour;
    // The common shapes go first; other locales' too; a date may come
    // before the time; the plain writer writes it; and, with a date, ISO
    // 8601's date is copied or dropped as it came with the plain writer's
    // time, its meaning not read.
    bool shapes, other_shapes, dates, plain, iso_as_written;
    // The first two readings are taken in where ConvertTo is called (no
    // date, the plain writer); the second reads other locales' shapes
    // through a memo, which where they do not go is one that finds none,
    // so that the first pays no test of which.
    bool shortest;
    // The memo of a call that gives none: none where other locales'
    // shapes go, or one that finds none.
    ShapeMemo* alone;
  };
  Plan plan_;

  static Plan PlanOf(const TimeFormat& format, bool has_pattern, const ReadOptions& options) noexcept;
  // The readings, the first taken in where they are called and the rest
  // by rest(out, size, text, memo): ConvertOther (core/convert_time.cpp).
  // ConvertTime takes in the first itself and makes a converter, in
  // ConvertedOtherBy, only for a text they leave.
  template <class First, class Rest>
  static ConvertToResult ConvertThrough(char* out, std::size_t size, std::string_view text, ShapeMemo* memo,
                                        const First& plan, Rest rest) noexcept;
  ConvertToResult ConvertOther(char* out, std::size_t size, std::string_view text, ShapeMemo* memo) const noexcept;
  static Conversion ConvertedOtherBy(std::string_view text, const TimeFormat& format, const ReadOptions& options,
                                     bool tried_short) noexcept;
  ConvertToResult ConvertUndated(char* out, std::size_t size, std::string_view text, ShapeMemo* memo) const noexcept;
  ConvertToResult ConvertDated(char* out, std::size_t size, std::string_view text) const noexcept;
  ConvertToResult ConvertAfterDate(char* out, std::size_t size, std::string_view text, int iso) const noexcept;
  ConvertToResult ConvertLogDated(char* out, std::size_t size, std::string_view text) const noexcept;
  template <class First, class Rest>
  static Conversion ConvertedThrough(std::string_view text, const First& plan, Rest rest) noexcept;
  friend Conversion v1::ConvertTime(std::string_view text, const TimeFormat& format,
                                    const ReadOptions& options) noexcept;
  friend class v1::ConverterShapeMemo;
};

}  // namespace v2

inline namespace v1 {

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
  class Skeletons;  // what core/shape_memo.h keeps
  explicit ShapeMemo(Skeletons* kept) noexcept;  // kept for the program's life, never freed
  std::unique_ptr<Skeletons> skeletons_;
};

// A ShapeMemo for one converter's column, given to that converter alone
// or its copies: where the converter reads no other locales' shapes, the
// memo finds none, so that ConvertTo with it need not look.
//
//   ConverterShapeMemo memo(to_24_hour);
//   for (std::string_view text : column) to_24_hour.ConvertTo(line, sizeof line, text, memo);
class ConverterShapeMemo : public ShapeMemo {
 public:
  explicit ConverterShapeMemo(const TimeConverter& converter);
};

}  // namespace v1
}  // namespace ambrelon

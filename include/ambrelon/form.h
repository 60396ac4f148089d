// The form a time is written in, as a pattern: for a column's profile
// before it is converted.
//
//   #include <ambrelon/form.h>
//   ambrelon::DescribeForm("8:00 pm")         // "H:MM pm"
//   ambrelon::DescribeForm("08:15:30.123")    // "HH:MM:SS.fff"
//   ambrelon::DescribeForm("20:00Z")          // "unreadable: it has a zone"
//   ambrelon::DescribeForm("3/1/2024 8:00 PM", {.dates = DatePolicy::kKeep})  // "9/9/9999 H:MM PM"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ambrelon/time.h"

namespace ambrelon {
inline namespace v1 {

// Digits by their role (H, M, S, f for a fraction's), blanks other than the
// space by their code ("H:MM<U+202F>PM"), every other character as
// written: "T083000Z" is "THHMMSSZ" when zones are kept. A blank text is
// "blank"; one that is no time "unreadable: " and the reason in Describe's
// words ("unreadable: it has a zone", "unreadable: compact digits").
std::string DescribeForm(std::string_view text, const ReadOptions& options = {});

// A text's form, and its numeric date's orders when its shape leaves the
// order open: the date's shape, digits as 9, and of the orders the shape
// allows, those in which the date is none, so that a profile shows which
// order a column is written in before one is chosen. A date with no year
// is taken in ReadOptions::year, else in a leap year.
//   DescribeFormAndDateOrders("13/1/2024 8:00", {.dates = DatePolicy::kKeep})
//   // {"99/9/9999 H:MM", "99/9/9999", day and month first, refused month first}
struct FormAndDateOrders {
  std::string form;
  std::string date_shape;     // empty when there is no such date
  std::uint8_t orders = 0;    // a bit 1 << DateOrder for each order the shape allows
  std::uint8_t refusing = 0;  // of those, the orders in which the date is none
};
FormAndDateOrders DescribeFormAndDateOrders(std::string_view text, const ReadOptions& options = {});

// The name DescribeForm had before.
[[deprecated("use DescribeForm")]] inline std::string TimeForm(std::string_view text, const ReadOptions& options = {}) {
  return DescribeForm(text, options);
}

}  // namespace v1
}  // namespace ambrelon

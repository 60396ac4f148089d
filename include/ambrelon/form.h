// The form a time is written in, as a pattern: for a column's profile
// before it is converted.
//
//   #include <ambrelon/form.h>
//   ambrelon::DescribeForm("8:00 pm")         // "H:MM pm"
//   ambrelon::DescribeForm("08:15:30.123")    // "HH:MM:SS.fff"
//   ambrelon::DescribeForm("20:00Z")          // "unreadable: it has a zone"
//   ambrelon::DescribeForm("3/1/2024 8:00 PM", {.dates = DatePolicy::kKeep})  // "9/9/9999 H:MM PM"
#pragma once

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

// The name DescribeForm had before.
[[deprecated("use DescribeForm")]] inline std::string TimeForm(std::string_view text, const ReadOptions& options = {}) {
  return DescribeForm(text, options);
}

}  // namespace v1
}  // namespace ambrelon

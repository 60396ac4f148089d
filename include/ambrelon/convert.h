// Converting a time text to another form in one call.
//
//   #include <ambrelon/convert.h>
//   using namespace ambrelon;
//   Conversion c = ConvertTime("8:00 pm", FormatFromAnswer("3M"));
//   if (c) std::cout << c.text.view();  // 20:00:00
//
// Pure and thread-safe; the result is a value, nothing is allocated.
#pragma once

#include <string_view>

#include "ambrelon/format.h"
#include "ambrelon/time.h"

namespace ambrelon {

enum class ConvertStatus : unsigned char {
  kConverted,   // text holds the result
  kMissing,     // a blank text under Reading::kSafe: no time, and no error
  kUnreadable,  // the text is no valid time
  kNoField,     // the time is valid, but the format writes no field
};

struct Conversion {
  ConvertStatus status = ConvertStatus::kUnreadable;
  TimeText text;  // empty unless converted

  constexpr explicit operator bool() const noexcept { return status == ConvertStatus::kConverted; }
};

// ParseTime, then FormatTime.
Conversion ConvertTime(std::string_view text, const TimeFormat& format, Reading reading = Reading::kSafe,
                       std::string_view separator = ":") noexcept;

// ConvertTime writing to out, which has room for TimeText::kCapacity
// characters: the status, and the end of what was written (out itself
// unless converted).
struct ConvertedTo {
  ConvertStatus status;
  char* end;
};
ConvertedTo ConvertTimeTo(char* out, std::string_view text, const TimeFormat& format,
                          Reading reading = Reading::kSafe, std::string_view separator = ":") noexcept;

}  // namespace ambrelon

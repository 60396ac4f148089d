// The numeric part of a time: one to three fields split by a separator,
// absent fields 0; and the rules that make fields and a designator a time.
//
//   Scan scan = ScanFields("8:30 pm", ":");  // values 8, 30, 0; count 2; stop 4
#pragma once

#include <ambrelon/time.h>

#include <cstddef>
#include <optional>
#include <string_view>

#include "time_access.h"

namespace ambrelon::detail {

struct Fields {
  int values[3] = {0, 0, 0};
  bool valid = false;
  bool hour_has_digit = false;
  bool empty_field = false;  // a minute or second field holds no digit: "8::30", "8:30:"
};

// A separator of one character that is no digit, blank or letter cannot
// be taken for part of a designator, so the fields and the place where
// the designator may start are found in one pass.
bool IsPlainSeparator(std::string_view separator);

struct Scan {
  Fields fields;            // valid unless a fourth field began
  std::size_t stop;         // the first character that is neither digit nor separator
  int count;                // fields begun, 1 to 3
  std::size_t last_digits;  // digits in the last field begun
};

// Reads digits and separators (separator is empty or one character) from
// the start; such fields are plain digits. Values past what any range
// check accepts saturate.
Scan ScanFields(std::string_view text, std::string_view separator);

// Only digits and separator characters may make up the numeric part; a
// longer separator leaves its fields to the number reader.
Fields ReadFields(std::string_view text, std::string_view separator);

enum class Designator { kNone, kAm, kPm };

constexpr TimeReading Found(const TimeOfDay& time) {
  TimeReading reading;
  reading.time = time;
  return reading;
}
constexpr TimeReading Refused(Unreadable why, std::string_view word = {}) {
  TimeReading reading;
  reading.why = why;
  reading.word = word;
  return reading;
}

// The designator rules and the range check. The program's reading keeps
// what its 12-hour output writes as read (an hour over 12 without pm, and
// "0 pm", in written) and a bare 12 is midnight there; the safe reading
// refuses an hour over 12 with am and reads 24:00 as the end of the day.
TimeReading Resolve(int hour, int minute, int second, int nanosecond, Designator designator, Reading reading,
                    Written* written = nullptr);

inline TimeReading Resolve(const Fields& fields, Designator designator, Reading reading, Written* written) {
  if (!fields.valid) return {};
  return Resolve(fields.values[0], fields.values[1], fields.values[2], 0, designator, reading, written);
}

}  // namespace ambrelon::detail

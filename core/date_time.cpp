// Reading a date and its time for their meaning (see ambrelon/date.h).
#include <ambrelon/date.h>

#include "civil_date.h"
#include "time_reading.h"

namespace ambrelon::inline v1 {

// A failure leaves value empty and puts the reason of the first step that failed in why: the time,
// then the date, then the two together.
DateTimeReading ReadDateTime(std::string_view text, const ReadOptions& options) noexcept {
  ReadOptions dated = options;
  // Set on a copy, this overrides whatever date policy the caller chose.
  dated.dates = DatePolicy::kIso;
  const TimeReading reading = ReadTime(text, dated);
  DateTimeReading read;
  read.blank = reading.blank;
  read.why = reading.why;
  if (!reading.time) return read;
  if (reading.date.empty()) {
    read.why = Unreadable::kTimeWithoutDate;
    return read;
  }
  char joined[detail::kLongestJoinedDate];
  const detail::CivilDateReading date =
      detail::ReadCivilDate(detail::JoinedDate(reading.date, reading.after_time, joined), detail::DateContextOf(dated));
  if (!date.date) {
    read.why = date.why;
    return read;
  }
  const detail::ResolvedDateTime both = detail::Resolve(*date.date, *reading.time, options.zones);
  if (!both.value) {
    read.why = both.why;
    return read;
  }
  // The day comes from the resolved value, not from the date as read, so it belongs with the time
  // beside it.
  const detail::CivilDate& day = both.value->date;
  read.value = DateTime{{day.year, day.month, day.day}, both.value->time};
  return read;
}

}  // namespace ambrelon::inline v1

#include <ambrelon/form.h>

#include <algorithm>
#include <bit>

#include "ambrelon_text/utf8.h"
#include "civil_date.h"
#include "date_prefix.h"
#include "locale_reading.h"
#include "reading_text.h"

namespace ambrelon::inline v1 {
namespace {

using detail::IsDigit;

// A blank other than the space by its code, so that forms that differ only
// in their blanks show it: "<U+202F>".
std::string BlankCode(std::string_view blank) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const char32_t code = detail::text::DecodeAt(blank, 0).value;
  std::string shown = "<U+";
  for (int shift = 12; shift >= 0; shift -= 4) shown.push_back(kHex[code >> shift & 15]);
  return shown + ">";
}

// The form of text as reading read it.
std::string FormOf(std::string_view text, const TimeReading& reading, const ReadOptions& options) {
  if (reading.blank) return "blank";
  if (!reading.time) return "unreadable: " + std::string(Describe(reading.why));

  // A date's shape, its digits as 9 since their meaning is never read:
  // "9/9/9999 ", "9999-99-99T", "Fri, 9 Mar 9999 "; syslog's and ctime's
  // names as what they are, since their lines have each month's and
  // day's: "Mmm  9 ", "Www Mmm 99 ", and ctime's year after the time.
  std::string form, after;
  bool dotted = false;  // DB2's clock, "HH.MM.SS.ffffff"
  for (const char c : reading.after_time) after.push_back(IsDigit(c) ? '9' : c);
  if (!reading.before_time.empty()) {
    const char* const time_at = reading.before_time.data() + reading.before_time.size();
    const char* const end = reading.after_time.empty() ? text.data() + text.size() : reading.after_time.data();
    std::string_view date = reading.before_time;
    if (date[0] == '[') {
      form.push_back('[');
      date.remove_prefix(1);
    }
    const std::string_view dated(date.data(), std::size_t(text.data() + text.size() - date.data()));
    if (detail::DatePrefix log; detail::ReadLogDate(dated, log)) {
      const std::string_view names = log.time_at == 11 ? "Www Mmm " : "Mmm ";
      form += names;
      date.remove_prefix(names.size());
    }
    dotted = detail::ReadDatePrefix(dated).dotted_clock;
    for (const char c : date) form.push_back(IsDigit(c) ? '9' : c);
    text = std::string_view(time_at, std::size_t(end - time_at));
  } else if (!reading.after_time.empty()) {
    text = std::string_view(text.data(), std::size_t(reading.after_time.data() - text.data()));
  }
  // Digits of another system take their roles as ASCII digits do.
  std::string ascii;
  if (detail::WithAsciiDigits(text, ascii)) text = ascii;
  text = detail::TrimBlanks(text);
  const char separator = options.separator.size() == 1 ? options.separator[0] : ':';
  const std::size_t date_form = form.size();
  int field = 0;          // of the time: 0 hour, 1 minute, 2 second
  bool fraction = false;  // the next digits are a fraction's
  bool zone = false;      // past the sign of an offset
  int zone_digits = 0;
  bool after_digits = false;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (const std::size_t blank = detail::BlankAt(text, i); blank > 0 && c != ' ') {
      form.append(BlankCode(text.substr(i, blank)));
      i += blank;
      after_digits = false;
      continue;
    }
    if (!IsDigit(c)) {
      if (zone && c == ':') zone_digits = 2;
      if (!zone && (c == '+' || c == '-') && form.size() > date_form) zone = true;
      const bool dotted_joint = dotted && c == '.' && field < 2;
      if (!zone && (c == separator || dotted_joint)) ++field;
      // Milliseconds after a colon, "HH:MM:SS:fff", read where dates are.
      const bool colon_fraction = c == ':' && field == 3 && options.dates != DatePolicy::kRefuse;
      fraction = !zone && ((!dotted_joint && (c == '.' || c == ',') && field >= 2 && after_digits) || colon_fraction);
      after_digits = false;
      form.push_back(c);
      ++i;
      continue;
    }
    after_digits = true;
    std::size_t run = 0;
    while (i + run < text.size() && IsDigit(text[i + run])) ++run;
    if (zone) {
      for (std::size_t k = 0; k < run; ++k, ++zone_digits) form.push_back(zone_digits < 2 ? 'H' : 'M');
    } else if (fraction) {
      form.append(run, 'f');
    } else if (field == 0 && run > 2 && (i + run == text.size() || text[i + run] != separator)) {
      // Digits alone: HMM, HHMM or HHMMSS.
      form.append(run == 3 ? "HMM" : run == 4 ? "HHMM" : "HHMMSS");
      field = 2;
    } else {
      form.append(run, "HMS"[std::min(field, 2)]);
    }
    i += run;
  }
  return form + after;
}

// Whether a text is refused for its date, which a reading that keeps
// dates as they come may still find.
bool RefusedForDate(Unreadable why) {
  switch (why) {
    case Unreadable::kHasDate:
    case Unreadable::kUncertainDateOrder:
    case Unreadable::kDateWithoutYear:
    case Unreadable::kDayPastMonthEnd:
    case Unreadable::kImpossibleDate:
    case Unreadable::kWeekdayContradictsDate:
      return true;
    default:
      return false;
  }
}

// The date a text holds, as its reading found it; for a text refused for
// its date, where one begins the text, or else as a reading that keeps
// dates finds it (a log's compact date, a date after the time). A web
// log's bracket is no part of it.
std::string_view FoundDate(std::string_view text, const TimeReading& reading, const ReadOptions& options) {
  std::string_view date = reading.date;
  if (!reading.time && RefusedForDate(reading.why)) {
    const std::string_view trimmed = detail::WithoutBlanks(text);
    date = trimmed.substr(0, detail::ReadDatePrefix(trimmed, options.locale).date_size);
    if (date.empty()) {
      ReadOptions keeping = options;
      keeping.dates = DatePolicy::kKeep;
      date = ReadTime(text, keeping).date;
    }
  }
  if (!date.empty() && date.front() == '[') date.remove_prefix(1);
  return date;
}

}  // namespace

std::string DescribeForm(std::string_view text, const ReadOptions& options) {
  return FormOf(text, ReadTime(text, options), options);
}

FormAndDateOrders DescribeFormAndDateOrders(std::string_view text, const ReadOptions& options) {
  const TimeReading reading = ReadTime(text, options);
  FormAndDateOrders described{FormOf(text, reading, options), {}, 0, 0};
  const std::string_view date = FoundDate(text, reading, options);
  if (date.empty()) return described;
  const detail::DateOrderBits orders = detail::OrdersOfDate(date, detail::DateContextOf(options));
  if (std::popcount(orders.allowed) < 2) return described;
  described.date_shape.assign(date);
  std::replace_if(described.date_shape.begin(), described.date_shape.end(), IsDigit, '9');
  described.orders = std::uint8_t(orders.allowed);
  described.refusing = std::uint8_t(orders.refusing);
  return described;
}

}  // namespace ambrelon::inline v1

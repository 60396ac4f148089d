// A date's meaning, from the dates ReadDatePrefix finds (see civil_date.h).
#include "civil_date.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "locale_dates.h"
#include "locale_reading.h"
#include "reading_text.h"
#include "time_render.h"

namespace ambrelon::detail {
namespace {

// The English months' and weekdays' first three letters, in small letters,
// as one number: a name's key, which tells them apart.
constexpr std::uint32_t KeyOf(char a, char b, char c) {
  return std::uint32_t(std::uint8_t(a | 0x20)) << 16 | std::uint32_t(std::uint8_t(b | 0x20)) << 8 |
         std::uint8_t(c | 0x20);
}

// What a key names: a month (1 to 12) or a weekday (0, Monday, to 6).
struct EnglishName {
  std::uint32_t key = 0;
  int month = 0;
  int weekday = -1;
};

// The names in a table of 64 slots found by a multiplier of the key, the
// first from the golden ratio's that puts each name in a slot of its own.
struct EnglishNames {
  static constexpr std::string_view kMonths = "janfebmaraprmayjunjulaugsepoctnovdec";
  static constexpr std::string_view kWeekdays = "montuewedthufrisatsun";
  static constexpr std::string_view kWholeMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                                      "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
  static constexpr std::string_view kWholeWeekdays[] = {"MONDAY", "TUESDAY",  "WEDNESDAY", "THURSDAY",
                                                        "FRIDAY", "SATURDAY", "SUNDAY"};
  std::uint32_t multiplier = 0x9E3779B1u;
  EnglishName slots[64] = {};

  static constexpr std::size_t SlotOf(std::uint32_t key, std::uint32_t multiplier) {
    return std::uint32_t(key * multiplier) >> 26;
  }

  constexpr EnglishNames() {
    for (;; multiplier += 2) {
      for (EnglishName& slot : slots) slot = {};
      bool apart = true;
      const auto put = [&](std::string_view keys, std::size_t i, bool month) {
        const std::uint32_t key = KeyOf(keys[3 * i], keys[3 * i + 1], keys[3 * i + 2]);
        EnglishName& slot = slots[SlotOf(key, multiplier)];
        if (slot.key != 0) apart = false;
        slot = {key, month ? int(i) + 1 : 0, month ? -1 : int(i)};
      };
      for (std::size_t i = 0; i < 12; ++i) put(kMonths, i, true);
      for (std::size_t i = 0; i < 7; ++i) put(kWeekdays, i, false);
      if (apart) return;
    }
  }

  // The name the letters are, whole or its first three, in any case.
  constexpr EnglishName Find(std::string_view letters) const {
    if (letters.size() < 3) return {};
    const std::uint32_t key = KeyOf(letters[0], letters[1], letters[2]);
    const EnglishName& slot = slots[SlotOf(key, multiplier)];
    if (slot.key != key) return {};
    const std::string_view whole = slot.month > 0 ? kWholeMonths[slot.month - 1] : kWholeWeekdays[slot.weekday];
    if (letters.size() != 3 && letters.size() != whole.size()) return {};
    for (std::size_t i = 3; i < letters.size(); ++i) {
      if (Upper(letters[i]) != whole[i]) return {};
    }
    return slot;
  }
};

constexpr EnglishNames kEnglishNames;
static_assert(kEnglishNames.Find("March").month == 3 && kEnglishNames.Find("SUN").weekday == 6 &&
              kEnglishNames.Find("xyz").month == 0 && kEnglishNames.Find("marraskuuta").month == 0);

// A date's parts as written, in order: up to three numbers, and the month
// and weekday its words name.
struct DateParts {
  unsigned numbers[3] = {};
  unsigned digits[3] = {};
  int count = 0;
  int month = 0;     // 1 to 12 when a word names it
  int weekday = -1;  // 0 (Monday) to 6 when a word names it
};

constexpr bool IsJoint(char c) { return c == ' ' || c == '\t' || c == ',' || c == '.' || c == '-' || c == '/'; }

// Numbers alone, joined by - / or ., the commonest dates, in one pass:
// false for any other byte, which ReadParts reads.
bool ReadNumbers(std::string_view date, DateParts& parts) {
  unsigned value = 0, digits = 0;
  for (const char c : date) {
    if (IsDigit(c)) {
      value = value * 10 + unsigned(c - '0');
      if (++digits > 8) return false;
    } else if ((c == '-' || c == '/' || c == '.') && digits > 0 && parts.count < 2) {
      parts.numbers[parts.count] = value;
      parts.digits[parts.count++] = digits;
      value = digits = 0;
    } else {
      return false;
    }
  }
  // German's "24.12." ends in its joint.
  if (digits == 0) return parts.count == 2 && date.back() == '.';
  parts.numbers[parts.count] = value;
  parts.digits[parts.count++] = digits;
  return true;
}

// The parts of a date ReadDatePrefix found, or false for a word that is
// no month, weekday or word of the locale's date patterns. Of a locale's
// name and an English one of the same length, the English is taken
// unless locale_first ("may" is November in Basaa), as ReadDatePrefix
// takes it: a date kept or dropped is one in either.
bool ReadParts(std::string_view date, const std::optional<Locale>& locale, bool locale_first, DateParts& parts) {
  if (DateParts numbers; !date.empty() && IsDigit(date[0]) && ReadNumbers(date, numbers)) {
    parts = numbers;
    return true;
  }
  // Up to two names: a month's, and a weekday's before it or after it.
  LocaleDateName names[2];
  int words = 0;
  for (std::size_t at = 0; at < date.size();) {
    if (IsJoint(date[at])) {
      ++at;
      continue;
    }
    // The longer of the locale's name and the English one ("März",
    // "March").
    LocaleDateName name;
    if (locale) name = LocaleDateMeaningAt(date.substr(at), *locale);
    std::size_t letters = 0;
    while (at + letters < date.size() && IsLetter(date[at + letters])) ++letters;
    const std::string_view english = date.substr(at, letters);
    if (name.length == 0 && EqualsUpper(english, "OF")) {
      at += letters;
      continue;
    }
    if (const EnglishName in_english = kEnglishNames.Find(english);
        (letters > name.length || (letters == name.length && !locale_first)) &&
        (in_english.month > 0 || in_english.weekday >= 0)) {
      name = {letters, in_english.month, in_english.weekday};
    }
    if (name.length == 0 && letters > 0) return false;
    if (name.length == 0) {
      if (!IsDigit(date[at]) || parts.count == 3) return false;
      std::size_t end = at;
      unsigned value = 0;
      while (end < date.size() && IsDigit(date[end]) && end - at < 8) value = value * 10 + unsigned(date[end++] - '0');
      parts.numbers[parts.count] = value;
      parts.digits[parts.count++] = unsigned(end - at);
      // An English ordinal's suffix, which ReadDatePrefix checked.
      if (end + 2 <= date.size() && IsLetter(date[end]) && (end + 2 == date.size() || !IsLetter(date[end + 2]))) {
        end += 2;
      }
      at = end;
      continue;
    }
    at += name.length;
    // A word of the locale's patterns, "de" or "年", says nothing.
    if (name.month < 0) continue;
    if (words == 2) return false;
    names[words++] = name;
  }
  if (words == 1) {
    parts.month = names[0].month;
    if (parts.month <= 0) return false;
  } else if (words == 2) {
    // A name that may be a weekday's and a month's is the weekday only
    // before another ("mar" in Asturian).
    const bool weekday_first = names[0].weekday >= 0 && names[1].month > 0;
    if (!weekday_first && (names[0].month <= 0 || names[1].weekday < 0)) return false;
    parts.weekday = weekday_first ? names[0].weekday : names[1].weekday;
    parts.month = weekday_first ? names[1].month : names[0].month;
  }
  return parts.count > 0;
}

// Under a locale, the date as its names are written: folded, its digits
// ASCII, marks of direction left out, in normal; else as it is.
std::string_view InNormalForm(std::string_view date, const std::optional<Locale>& locale, LocaleTextBuffer& normal) {
  NormalOffsets offsets;
  return locale && NormalizeWithOffsets(date, normal, offsets) ? normal.view() : date;
}

// The orders a shape of numbers allows: a bit for each DateOrder, the
// month and day alone as the order they would have with a year.
constexpr unsigned Bit(DateOrder order) { return 1u << unsigned(order); }
constexpr unsigned kDayFirst = Bit(DateOrder::kDayMonthYear), kMonthFirst = Bit(DateOrder::kMonthDayYear),
                   kYearFirst = Bit(DateOrder::kYearMonthDay);

unsigned OrdersOf(const DateParts& parts) {
  if (parts.month != 0) return kDayFirst;  // a day, then the year if any, around the month's word
  if (parts.count == 1) {
    // ISO 8601's basic form; six digits of a log's compact date, in any order.
    if (parts.digits[0] == 6) return kYearFirst | kDayFirst | kMonthFirst;
    return parts.digits[0] == 8 ? kYearFirst : 0;
  }
  if (parts.count == 2) return kDayFirst | kMonthFirst;
  const unsigned first = parts.digits[0], last = parts.digits[2];
  if (first == 4) return kYearFirst;
  return (first == 2 ? kYearFirst : 0) | (last == 2 || last == 4 ? kDayFirst | kMonthFirst : 0);
}

struct Fields {
  unsigned year = 0, year_digits = 0;  // no digits: none written
  unsigned month = 0, day = 0;
};

// The fields in one order the shape allows.
Fields FieldsIn(const DateParts& parts, DateOrder order) {
  if (parts.month != 0) {
    // A year of four digits before the month's word comes first ("2034 M-Ɔ 9").
    if (parts.count > 1 && parts.digits[0] == 4) return {parts.numbers[0], 4, unsigned(parts.month), parts.numbers[1]};
    return {parts.count > 1 ? parts.numbers[1] : 0, parts.count > 1 ? parts.digits[1] : 0, unsigned(parts.month),
            parts.numbers[0]};
  }
  if (parts.count == 1) {
    const unsigned n = parts.numbers[0], first = n / 10000, middle = n / 100 % 100, last = n % 100;
    if (parts.digits[0] == 8) return {first, 4, middle, last};
    if (order == DateOrder::kYearMonthDay) return {first, 2, middle, last};
    return order == DateOrder::kDayMonthYear ? Fields{last, 2, middle, first} : Fields{last, 2, first, middle};
  }
  const unsigned* n = parts.numbers;
  const bool with_year = parts.count == 3;
  switch (order) {
    case DateOrder::kYearMonthDay:
      if (!with_year) return {0, 0, n[0], n[1]};
      return {n[0], parts.digits[0], n[1], n[2]};
    case DateOrder::kDayMonthYear:
      return {with_year ? n[2] : 0, with_year ? parts.digits[2] : 0, n[1], n[0]};
    default:
      return {with_year ? n[2] : 0, with_year ? parts.digits[2] : 0, n[0], n[1]};
  }
}

// The date the fields make, given a year for a date without one (0 for
// none), or why there is none.
CivilDateReading DateOf(const Fields& fields, int weekday, int year_given) {
  if (fields.month < 1 || fields.month > 12 || fields.day < 1 || fields.day > 31) {
    return {std::nullopt, Unreadable::kImpossibleDate};
  }
  int year = fields.year_digits == 2 ? FullYear(int(fields.year)) : int(fields.year);
  if (fields.year_digits == 0) year = year_given;
  if (fields.year_digits == 0 && year == 0) return {std::nullopt, Unreadable::kDateWithoutYear};
  if (year < 1 || year > 9999) return {std::nullopt, Unreadable::kImpossibleDate};
  const CivilDate date{year, fields.month, fields.day};
  if (date.day > LastDayOfMonth(year, date.month)) return {std::nullopt, Unreadable::kDayPastMonthEnd};
  if (weekday >= 0 && unsigned(weekday) != WeekdayOf(date)) return {std::nullopt, Unreadable::kWeekdayContradictsDate};
  return {date, Unreadable::kNotATime};
}

// Whether the parts are a date in some of the orders: kNotATime when
// they are, else why not. Worst first: a day past the month's end in
// some order says more than a month 13 in another. A date without a year
// may be 29 February.
Unreadable CheckParts(const DateParts& parts, unsigned orders) {
  Unreadable why = Unreadable::kImpossibleDate;
  for (const DateOrder order : {DateOrder::kYearMonthDay, DateOrder::kDayMonthYear, DateOrder::kMonthDayYear}) {
    if ((orders & Bit(order)) == 0) continue;
    const Fields fields = FieldsIn(parts, order);
    const CivilDateReading read = DateOf(fields, fields.year_digits > 0 ? parts.weekday : -1, 2000);
    if (read.date) return Unreadable::kNotATime;
    if (read.why == Unreadable::kWeekdayContradictsDate || why == Unreadable::kImpossibleDate) why = read.why;
  }
  return why;
}

}  // namespace

DateContext DateContextOf(const ReadOptions& options) noexcept {
  DateContext context{options.date_order, options.year, options.locale};
  if (context.order == DateOrder::kUnknown && options.locale) {
    context.order = LocaleDateOrder(*options.locale);
    context.year_first_certain = !LocaleWritesYearDayMonth(*options.locale);
    context.order_from_locale = true;
  }
  return context;
}

std::string_view JoinedDate(std::string_view date, std::string_view after_time,
                            char (&buffer)[kLongestJoinedDate]) noexcept {
  if (!date.empty() && date.front() == '[') date.remove_prefix(1);
  if (!after_time.empty() && after_time.back() == ']') after_time.remove_suffix(1);
  // ctime's year: blanks, then four digits that end what is after the time.
  const std::size_t digits = after_time.size() >= 5 ? after_time.size() - 4 : 0;
  if (digits == 0 || after_time.find_first_not_of(" \t") != digits ||
      after_time.find_first_not_of("0123456789", digits) != std::string_view::npos ||
      date.size() + 5 > kLongestJoinedDate) {
    return date;
  }
  std::memcpy(buffer, date.data(), date.size());
  buffer[date.size()] = ' ';
  std::memcpy(buffer + date.size() + 1, after_time.data() + digits, 4);
  return std::string_view(buffer, date.size() + 5);
}

CivilDateReading ReadCivilDate(std::string_view date, const DateContext& context) noexcept {
  if (context.locale && !LocaleIsGregorian(*context.locale)) return {std::nullopt, Unreadable::kOtherCalendar};
  LocaleTextBuffer normal;
  DateParts parts;
  if (!ReadParts(InNormalForm(date, context.locale, normal), context.locale, true, parts)) {
    return {std::nullopt, Unreadable::kNotATime};
  }
  const unsigned orders = OrdersOf(parts);
  DateOrder order = context.order;
  // Under a locale that writes a year first and the day before the month
  // too, only its patterns that could have written the date make its
  // order certain: ug's "2001-02-22" is y-MM-dd's, never y-d-M's.
  if (orders == kYearFirst && parts.month == 0 && parts.count == 3 && !context.year_first_certain &&
      (!context.locale ||
       LocaleNumericOrder(parts.numbers, parts.digits, *context.locale) != DateOrder::kYearMonthDay)) {
    return {std::nullopt, Unreadable::kUncertainDateOrder};
  }
  if (orders == kYearFirst || orders == kDayFirst) {
    order = orders == kYearFirst ? DateOrder::kYearMonthDay : DateOrder::kDayMonthYear;
  } else {
    // Three numbers under a locale take the order of its patterns that
    // could have written them: "11/06/2036" is dd/MM/y's in mt, not M/d/y's.
    if (context.order_from_locale && parts.count == 3 && parts.month == 0) {
      order = LocaleNumericOrder(parts.numbers, parts.digits, *context.locale);
    }
    if (order == DateOrder::kUnknown) {
      // A date impossible in every order says so, whatever its order.
      const Unreadable why = CheckParts(parts, orders);
      return {std::nullopt, why == Unreadable::kNotATime ? Unreadable::kUncertainDateOrder : why};
    }
    if (parts.count == 2) {
      // A month and a day alone: a year-first order puts the month first.
      if (order == DateOrder::kYearMonthDay) order = DateOrder::kMonthDayYear;
    } else if ((orders & Bit(order)) == 0) {
      return {std::nullopt, Unreadable::kImpossibleDate};
    }
  }
  return DateOf(FieldsIn(parts, order), parts.weekday, context.year);
}

namespace {

// A date no order makes impossible, in one look, for the commonest shapes
// a date is only kept or dropped in: a month's three letters and a day it
// has (syslog's "Jun 14", "Jul  1"), or two numbers, one of 1 to 12
// and the other of 1 to 28, then a year of 4 or 2 digits ("3/1/2024",
// "12/25/24"), a day and a month either way.
bool PlainlyPossible(std::string_view date) {
  const auto digit = [&](std::size_t i) { return i < date.size() && IsDigit(date[i]); };
  const auto value = [&](std::size_t at, std::size_t digits) {
    return digits == 1 ? unsigned(date[at] - '0') : unsigned(date[at] - '0') * 10 + unsigned(date[at + 1] - '0');
  };
  if (date.size() >= 5 && date.size() <= 6 && IsLetter(date[0]) && date[3] == ' ') {
    const std::size_t at = date[4] == ' ' ? 5 : 4;
    const std::size_t digits = date.size() - at;
    if (digits < 1 || digits > 2 || !digit(at) || !digit(date.size() - 1)) return false;
    const unsigned day = value(at, digits);
    if (day <= 28) return true;
    // A year-less date may be of a leap year.
    const EnglishName name = kEnglishNames.Find(date.substr(0, 3));
    return name.month > 0 && day <= LastDayOfMonth(2000, unsigned(name.month));
  }
  const std::size_t first = digit(1) ? 2 : 1;
  if (!digit(0) || first >= date.size()) return false;
  const std::size_t second_at = first + 1, second = digit(second_at + 1) ? 2 : 1;
  const std::size_t year_at = second_at + second + 1, year = date.size() - std::min(year_at, date.size());
  if (!digit(second_at) || year_at >= date.size() || date[first] != date[year_at - 1] || (year != 2 && year != 4) ||
      !digit(year_at) || !digit(date.size() - 1)) {
    return false;
  }
  const unsigned a = value(0, first), b = value(second_at, second);
  return (a <= 12 && b <= 28) || (b <= 12 && a <= 28);
}

}  // namespace

Unreadable CheckDateShape(std::string_view date, const std::optional<Locale>& locale) noexcept {
  if (!locale && PlainlyPossible(date)) return Unreadable::kNotATime;
  LocaleTextBuffer normal;
  DateParts parts;
  // A locale's word whose month is not known.
  if (!ReadParts(InNormalForm(date, locale, normal), locale, false, parts)) return Unreadable::kNotATime;
  return CheckParts(parts, OrdersOf(parts));
}

DateOrderBits OrdersOfDate(std::string_view date, const DateContext& context) noexcept {
  LocaleTextBuffer normal;
  DateParts parts;
  if ((context.locale && !LocaleIsGregorian(*context.locale)) ||
      !ReadParts(InNormalForm(date, context.locale, normal), context.locale, false, parts) || parts.month != 0) {
    return {};
  }
  DateOrderBits bits{OrdersOf(parts), 0};
  // Year first, four digits last would be the day's.
  if (parts.count == 3 && parts.digits[2] > 2) bits.allowed &= ~kYearFirst;
  const int year = context.year != 0 ? context.year : 2000;
  for (const DateOrder order : {DateOrder::kYearMonthDay, DateOrder::kDayMonthYear, DateOrder::kMonthDayYear}) {
    if ((bits.allowed & Bit(order)) != 0 && !DateOf(FieldsIn(parts, order), parts.weekday, year).date) {
      bits.refusing |= Bit(order);
    }
  }
  return bits;
}

bool IsLocaleNamedDate(std::string_view text, Locale locale) noexcept {
  LocaleTextBuffer normal;
  DateParts parts;
  return ReadParts(InNormalForm(text, locale, normal), locale, true, parts) && parts.month > 0 && parts.count == 2;
}

DateAndTime InUtc(const CivilDate& date, const TimeOfDay& time) noexcept {
  constexpr std::int64_t kDay = std::int64_t(86400) * 1000000000;
  // The day and the time in it apart: nanoseconds since 1970 reach only
  // about 292 years either way, and an offset moves the date a day at most.
  const std::int64_t within =
      time.ToDuration().count() - std::chrono::duration_cast<std::chrono::nanoseconds>(time.zone()->Offset()).count();
  const std::int64_t carry = (within >= 0 ? within : within - kDay + 1) / kDay;
  const std::optional<TimeOfDay> in_day = TimeOfDay::FromDuration(std::chrono::nanoseconds(within - carry * kDay));
  return {CivilFromDays(DaysFromCivil(date) + carry), in_day->WithZone(Zone::Utc())};
}

ResolvedDateTime Resolve(const CivilDate& date, const TimeOfDay& time, ZonePolicy zones) noexcept {
  DateAndTime both{date, time};
  if (zones == ZonePolicy::kUtc) {
    if (!time.zone()) return {std::nullopt, Unreadable::kNoZoneOffset};
    if (!time.zone()->HasFixedOffset()) return {std::nullopt, Unreadable::kZoneWithoutOffset};
    both = InUtc(date, time);
  } else if (time.IsEndOfDay()) {
    both = {CivilFromDays(DaysFromCivil(date) + 1), TimeOfDay().WithZone(time.zone())};
  }
  if (both.date.year < 1 || both.date.year > 9999) return {std::nullopt, Unreadable::kImpossibleDate};
  return {both, Unreadable::kNotATime};
}

char* WriteIsoDate(char* out, const CivilDate& date) noexcept {
  const unsigned year = unsigned(date.year);
  out = WriteField(out, year / 100, false);
  out = WriteField(out, year % 100, false);
  *out++ = '-';
  out = WriteField(out, date.month, false);
  *out++ = '-';
  return WriteField(out, date.day, false);
}

}  // namespace ambrelon::detail

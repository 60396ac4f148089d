#include "word_after.h"

#include <optional>
#include <string>

namespace ambrelon_convert {

namespace {

enum class After : unsigned char { kStays, kJoins, kRefuses };

After WordAfter(std::string_view time, std::string_view word, const ambrelon::ReadOptions& options) {
  switch (ambrelon::ReadWordAfterTime(word, options)) {
    case ambrelon::WordAfterTime::kDayPeriod:
      return After::kJoins;
    case ambrelon::WordAfterTime::kLetter: {
      // The program's own rule takes a and p for am and pm, and never
      // refuses a time it can guess.
      if (options.reading == ambrelon::Reading::kProgram) return After::kJoins;
      const std::optional<ambrelon::TimeOfDay> alone = ambrelon::ParseTime(time, options);
      return alone && alone->hour() >= 1 && alone->hour() <= 12 ? After::kRefuses : After::kStays;
    }
    case ambrelon::WordAfterTime::kOther:
      break;
  }
  return After::kStays;
}

}  // namespace

TimeAndWord JoinWordAfter(FieldCursor& cursor, const Field& field, std::string_view content,
                          const ambrelon::ReadOptions& options, std::string& joined) {
  FieldCursor ahead = cursor;
  Field next;
  std::size_t skipped = 1;
  while (ahead.Next(next) && next.raw.empty() && !next.quoted) ++skipped;
  std::string scratch;
  const std::string_view word = FieldContent(next, scratch);  // empty when no field is left
  const After after = word.empty() ? After::kStays : WordAfter(content, word, options);
  if (after == After::kStays) return {content, field.raw};
  joined.assign(content).append(" ").append(word);
  if (after == After::kRefuses) return {joined, field.raw, 0, true};
  cursor = ahead;
  return {joined, std::string_view(field.raw.data(), std::size_t(next.raw.data() + next.raw.size() - field.raw.data())),
          skipped};
}

namespace {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// ctime's year as a field: 4 digits, and the bracket that closes a date
// or none.
bool IsYearField(std::string_view field) {
  if (!field.empty() && field.back() == ']') field.remove_suffix(1);
  return field.size() == 4 && field.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

TimeAndWord JoinDateAround(FieldCursor& cursor, std::string_view before, const TimeAndWord& time,
                           const ambrelon::ReadOptions& options, bool year_after, std::string& joined) {
  // Every date ends in a digit or the dot after one ("24.12."), and has
  // at most four fields ("Fri, 1 Mar 2024").
  std::size_t end = before.size();
  while (end > 0 && IsBlank(before[end - 1])) --end;
  const auto digit_or_dot = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
  if (end == before.size() || end == 0 || !digit_or_dot(before[end - 1])) return time;
  std::size_t starts[4], count = 0;
  for (std::size_t at = end; at > 0 && count < 4;) {
    while (at > 0 && !IsBlank(before[at - 1])) --at;
    if (before.substr(at, end - at).find('"') != std::string_view::npos) break;
    starts[count++] = at;
    while (at > 0 && IsBlank(before[at - 1])) --at;
  }
  // ctime's year after the time, the next field that is not empty.
  FieldCursor ahead = cursor;
  Field next;
  std::size_t year_fields = 1;
  while (ahead.Next(next) && next.raw.empty() && !next.quoted) ++year_fields;
  const bool year = year_after && !next.quoted && IsYearField(next.raw);
  const char* const time_end = time.raw.data() + time.raw.size();
  std::string text;
  // The farthest date first: "Fri, 1 Mar 2024" before "1 Mar 2024"'s tail.
  for (std::size_t i = count; i-- > 0;) {
    const std::string_view date = before.substr(starts[i]);
    for (const bool with_year : {year, false}) {
      const std::string_view after =
          with_year ? std::string_view(time_end, std::size_t(next.raw.data() + next.raw.size() - time_end))
                    : std::string_view();
      text.assign(date).append(time.content).append(after);
      const ambrelon::TimeReading reading = ambrelon::ReadTime(text, options);
      if (!reading.time || reading.before_time.size() != date.size() || reading.after_time.size() != after.size()) {
        continue;
      }
      if (with_year) cursor = ahead;
      joined = std::move(text);
      const char* const raw_end = with_year ? after.data() + after.size() : time_end;
      return {joined, std::string_view(date.data(), std::size_t(raw_end - date.data())),
              time.fields + (with_year ? year_fields : 0), time.refused};
    }
  }
  return time;
}

Field WithoutTrailingMark(const Field& field) {
  if (field.quoted || field.raw.size() < 2) return field;
  const char last = field.raw.back();
  if (last != ',' && last != ';' && last != ']' && last != ')') return field;
  return {field.raw.substr(0, field.raw.size() - 1), false, false};
}

}  // namespace ambrelon_convert

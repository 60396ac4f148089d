#include "word_after.h"

#include <optional>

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

}  // namespace ambrelon_convert

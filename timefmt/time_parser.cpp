#include "timefmt/time_parser.h"

#include "support/number.h"

namespace ambrelon {
namespace {

enum class Designator { kNone, kAm, kPm };

Designator ReadDesignator(std::string_view tail) {
  tail = WithoutTrailingBlanks(WithoutLeadingBlanks(tail));
  if (tail == "AM" || tail == "A") return Designator::kAm;
  if (tail == "PM" || tail == "P") return Designator::kPm;
  return Designator::kNone;  // A.M., XYZ and the like change nothing
}

// Where the designator starts: at the first blank, else at the first A,
// else at the first P; npos when there is none of them.
std::size_t DesignatorStart(std::string_view text) {
  std::size_t first_a = std::string_view::npos;
  std::size_t first_p = std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') return i;
    if (text[i] == 'A' && first_a == std::string_view::npos) first_a = i;
    if (text[i] == 'P' && first_p == std::string_view::npos) first_p = i;
  }
  return first_a != std::string_view::npos ? first_a : first_p;
}

// Only digits and separator characters may remain before the designator.
bool HoldsOnlyDigitsAndSeparator(std::string_view text, std::string_view separator) {
  for (char c : text) {
    if (c >= '0' && c <= '9') continue;
    bool in_separator = false;
    for (char s : separator) in_separator |= c == s;
    if (!in_separator) return false;
  }
  return true;
}

// RoundToLong(TextToNumber(field)). A field of up to nine digits, by far
// the most common, is that integer exactly and is read without the
// extended arithmetic.
std::int32_t FieldValue(std::string_view field) {
  if (field.size() > 9) return RoundToLong(TextToNumber(field));
  std::int32_t value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return RoundToLong(TextToNumber(field));
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

Truth ParseTimeText(std::string& time_text, std::string_view separator, std::int32_t& hour,
                    std::int32_t& minute, std::int32_t& second, std::int32_t& afternoon_offset) {
  TextUpperInPlace(time_text);

  Designator designator = Designator::kNone;
  const std::size_t designator_at = DesignatorStart(time_text);
  if (designator_at != std::string::npos) {
    designator = ReadDesignator(std::string_view(time_text).substr(designator_at));
    time_text.resize(designator_at);
  }

  if (!HoldsOnlyDigitsAndSeparator(time_text, separator)) return kFalse;

  minute = 0;
  second = 0;
  // Counted and split in one pass; absent fields stay empty and read as 0.
  std::string_view fields[3];
  hour = ForEachField(time_text, separator, [&fields](std::int32_t i, std::string_view field) {
    if (i < 3) fields[i] = field;
  });
  if (hour < 1 || hour > 3) {
    hour = 0;
    return kFalse;
  }
  hour = FieldValue(fields[0]);
  minute = FieldValue(fields[1]);
  second = FieldValue(fields[2]);

  afternoon_offset = 0;
  if (designator == Designator::kPm) {
    if (hour > 12) return kFalse;
    afternoon_offset = 12;
  } else if (designator == Designator::kAm && hour == 0) {
    hour = 12;
  }

  const bool in_range = hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
  return in_range ? kTrue : kFalse;
}

}  // namespace ambrelon

// Reading a time as a locale writes it: by its patterns, its digits and its
// day-period words.
//
//   ReadTimeInLocale("오후 8:05", *Locale::Find("ko"))   // 20:05
//   ReadTimeInLocale("8:05 in the evening", *Locale::Find("en"))  // 20:05
#include "locale_reading.h"

#include <string>

#include "always_inline.h"
#include "ambrelon_text/blanks.h"
#include "ambrelon_text/clock.h"
#include "ambrelon_text/letters.h"
#include "ambrelon_text/utf8.h"
#include "digit_systems.h"
#include "locale_data.h"
#include "locale_shape.h"
#include "reading_text.h"
#include "time_fields.h"

namespace ambrelon::detail {
namespace {

using text::CodePoint;
using text::DecodeAt;
using text::Folded;
using text::IsBlank;
using text::IsDirectionMark;

// Text as the matcher compares it: digits of any one system as ASCII, each
// run of blanks one space, none at the ends, direction marks dropped,
// letters folded. False when digits of two systems mix, or the text is no
// UTF-8 or too long. With kOffsets, from[k] is where in text the character
// of byte k begins (of a space, the first of its blanks).
template <bool kOffsets>
bool NormalizeFrom(std::string_view text, LocaleTextBuffer& out, std::uint8_t* from) {
  out.clear();
  if (text.size() > kLongestLocaleText) return false;
  int system = -1;
  bool blank = false;
  std::size_t blank_at = 0;
  const auto mark = [&](std::size_t begin, std::size_t at) {
    if constexpr (kOffsets) {
      for (std::size_t k = begin; k < out.size; ++k) from[k] = std::uint8_t(at);
    }
  };
  const auto blank_before = [&]() {
    if (blank) {
      out.push_back(' ');
      mark(out.size - 1, blank_at);
    }
    blank = false;
  };
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t blank_size = text::BlankAt(text, i); blank_size > 0) {
      if (!blank) blank_at = i;
      blank = !out.empty();
      i += blank_size;
      continue;
    }
    // Most characters are ASCII, which need no decoding.
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      blank_before();
      if (IsDigit(char(byte))) {
        if (system > 0) return false;
        system = 0;
      }
      out.push_back(char(Folded(byte)));
      mark(out.size - 1, i);
      ++i;
      continue;
    }
    const CodePoint c = DecodeAt(text, i);
    if (c.size == 0) return false;
    const std::size_t at = i;
    i += c.size;
    if (IsDirectionMark(c.value)) continue;
    blank_before();
    const std::size_t begin = out.size;
    if (const int digits = DigitSystemOf(c.value); digits >= 0) {
      if (system >= 0 && system != digits) return false;
      system = digits;
      out.push_back(char('0' + (c.value - kDigitZeros[digits])));
    } else {
      text::AppendUtf8(Folded(c.value), out);
    }
    mark(begin, at);
  }
  return true;
}

bool Normalize(std::string_view text, LocaleTextBuffer& out) { return NormalizeFrom<false>(text, out, nullptr); }

struct Pieces {
  int hour = -1, minute = 0, second = 0;
  char hour_letter = 0;
  Meaning meaning = Meaning::kAm;
  bool has_period = false;
  std::uint64_t half_hours = 0;  // of a flexible period
};

// The hour on the 24-hour clock that the fields and the period give, or -1.
// Noon and midnight name the instant.
int HourOf(const Pieces& found) {
  if (found.minute > 59 || found.second > 59) return -1;
  const int hour = found.hour;
  switch (found.hour_letter) {
    case 'H':
      return hour <= 23 ? hour : -1;
    case 'k':
      return hour >= 1 && hour <= 24 ? hour % 24 : -1;
    case 'h':
    case 'K': {
      if (found.hour_letter == 'h' ? (hour < 1 || hour > 12) : hour > 11) return -1;
      if (!found.has_period) return -1;
      switch (found.meaning) {
        case Meaning::kAm:
          return text::Hour24(hour, false);
        case Meaning::kPm:
          return text::Hour24(hour, true);
        case Meaning::kNoon:
          return text::Hour24(hour, false) == 0 ? 12 : -1;
        case Meaning::kMidnight:
          return text::Hour24(hour, false) == 0 ? 0 : -1;
        case Meaning::kFlexible: {
          const auto inside = [&](int hour24) {
            return (found.half_hours >> ((hour24 * 60 + found.minute) / 30) & 1) != 0;
          };
          const int morning = text::Hour24(hour, false), evening = text::Hour24(hour, true);
          if (inside(morning) == inside(evening)) return -1;
          return inside(morning) ? morning : evening;
        }
      }
    }
  }
  return -1;
}

int Resolved(const Pieces& found) {
  const bool instant = found.has_period && (found.meaning == Meaning::kNoon || found.meaning == Meaning::kMidnight);
  if (instant && (found.minute != 0 || found.second != 0)) return -1;
  return HourOf(found);
}

// A pattern's tokens, as the generator compiled them.
struct Tokens {
  const ReadToken* begin;
  const ReadToken* end;
};

class Matcher {
 public:
  Matcher(const LocaleData& locale, std::string_view text) : forms_(*locale.forms), text_(text) {}

  bool Match(Tokens tokens, const ReadToken* token, std::size_t at, Pieces found) {
    if (token == tokens.end) {
      // A reading whose fields and period make no time gives way to the
      // next: a word may name a period and, in another width, the instant.
      if (at != text_.size() || Resolved(found) < 0) return false;
      result_ = found;
      return true;
    }
    const ReadToken& t = *token;
    const auto next = [&](std::size_t from, const Pieces& with) { return Match(tokens, token + 1, from, with); };
    switch (t.piece) {
      case Piece::kBlank:
        if (at < text_.size() && text_[at] == ' ') ++at;
        return next(at, found);
      case Piece::kLiteral: {
        const std::string_view literal = kLocaleTables.Text(t.literal);
        if (!StartsAt(at, literal)) return false;
        return next(at + literal.size(), found);
      }
      case Piece::kHour:
      case Piece::kMinute:
      case Piece::kSecond: {
        std::size_t digits = 0;
        while (at + digits < text_.size() && digits < 2 && IsDigit(text_[at + digits])) ++digits;
        for (std::size_t take = digits; take >= 1; --take) {
          if (t.piece != Piece::kHour && take != 2) break;
          int value = 0;
          for (std::size_t k = 0; k < take; ++k) value = value * 10 + (text_[at + k] - '0');
          Pieces with = found;
          if (t.piece == Piece::kHour) {
            with.hour = value;
            with.hour_letter = t.letter;
          } else {
            (t.piece == Piece::kMinute ? with.minute : with.second) = value;
          }
          if (next(at + take, with)) return true;
        }
        return false;
      }
      case Piece::kPeriod:
      case Piece::kNoonOrPeriod:
      case Piece::kFlexible:
        return Period(tokens, token, at, found);
    }
    return false;
  }

  const Pieces& result() const { return result_; }

 private:
  // Whether the text has part at at: short texts, most of which differ at
  // their first byte.
  bool StartsAt(std::size_t at, std::string_view part) const {
    if (text_.size() - at < part.size()) return false;
    for (std::size_t k = 0; k < part.size(); ++k) {
      if (text_[at + k] != part[k]) return false;
    }
    return true;
  }

  // Each word the token may stand for, a blank before or after it or none.
  bool Period(Tokens tokens, const ReadToken* token, std::size_t at, const Pieces& found) {
    const LocaleTables& tables = kLocaleTables;
    const ReadWordList& list = forms_.read_words;
    const std::size_t begin = token->piece == Piece::kFlexible ? list.instants_end : list.begin;
    const std::size_t end = token->piece == Piece::kPeriod         ? list.am_pm_end
                            : token->piece == Piece::kNoonOrPeriod ? list.instants_end
                                                                   : list.end;
    for (std::size_t w = begin; w < end; ++w) {
      const ReadWord& word = tables.read_words[w];
      const std::string_view normal = tables.Text(word.normal);
      if (!StartsAt(at, normal)) continue;
      Pieces with = found;
      with.has_period = true;
      with.meaning = word.meaning;
      with.half_hours = word.half_hours;
      const std::size_t after = at + normal.size();
      if (Match(tokens, token + 1, after, with)) return true;
      if (after < text_.size() && text_[after] == ' ' && Match(tokens, token + 1, after + 1, with)) return true;
    }
    return false;
  }

  const LocaleForms& forms_;
  std::string_view text_;
  Pieces result_;
};

// The hour on the 24-hour clock at which a merged word places an hour of
// the 12-hour clock, or -1 with the reason there is none.
struct PlacedHour {
  int hour;
  Unreadable why;
};

// Of a word for a period: the hour (1 to 12) in the half of the day whose
// half hours the word covers at that minute, or -1 when neither or both.
AMBRELON_ALWAYS_INLINE int HourInPeriod(std::uint64_t half_hours, int hour, int minute) {
  if (hour < 1 || hour > 12) return -1;
  const int morning_hour = text::Hour24(hour, false);
  // One shift for both halves: GCC 12 at -O2 misjudges the range of two
  // shifts of the same word here, and reads every morning as neither.
  const std::uint64_t from = half_hours >> (morning_hour * 2 + (minute >= 30));
  const bool morning = (from & 1) != 0, evening = (from >> 24 & 1) != 0;
  if (morning == evening) return -1;
  return text::Hour24(hour, evening);
}

PlacedHour PlaceHour(const MergedWord& known, int hour, int minute, int second, bool hour_alone) {
  if (known.ambiguous) return {-1, Unreadable::kAmbiguousWord};
  if (known.instant) {
    if (hour != 12 || minute != 0 || second != 0) return {-1, Unreadable::kOutOfRange};
    return {known.half_hours == 1 ? 0 : 12, Unreadable::kNotATime};
  }
  int placed = HourInPeriod(known.half_hours, hour, minute);
  // An hour alone that ends a period, as "6 in the afternoon" ends the
  // afternoon at 18:00: the half hour before it places it. Not 12, whose
  // "12 in the morning" people read as midnight.
  if (placed < 0 && hour_alone && hour >= 1 && hour <= 11) {
    const int before = HourInPeriod(known.half_hours, hour == 1 ? 12 : hour - 1, 30);
    if (before >= 0) placed = (before + 1) % 24;
  }
  return {placed, placed < 0 ? Unreadable::kOutOfRange : Unreadable::kNotATime};
}

// Under a locale, the meaning it gives a word the merged words have: its
// own, when it writes the word for a day period (null when it writes it
// for a month, a weekday or between a date and a time); the merged one
// when it writes it for nothing.
const MergedWord* InLocale(const MergedWord* merged, std::string_view word, Locale locale, MergedWord& own) {
  const LocaleTables& tables = kLocaleTables;
  const LocaleData& data = tables.locales[locale.index()];
  const ReadWordList& list = data.forms->read_words;
  // Its periods first: a word for noon or midnight that also names the
  // period around it ("at night" at 00:00) means the period, as merged.
  own = MergedWord{};
  for (const bool instants : {false, true}) {
    bool found = false;
    for (std::size_t w = list.begin; w < list.end; ++w) {
      const ReadWord& read = tables.read_words[w];
      const bool instant = read.meaning == Meaning::kNoon || read.meaning == Meaning::kMidnight;
      if (instant != instants || tables.Text(read.normal) != word) continue;
      constexpr std::uint64_t kMorning = (std::uint64_t(1) << 24) - 1;
      const std::uint64_t half_hours = read.meaning == Meaning::kAm         ? kMorning
                                       : read.meaning == Meaning::kPm       ? kMorning << 24
                                       : read.meaning == Meaning::kNoon     ? std::uint64_t(1) << 24
                                       : read.meaning == Meaning::kMidnight ? 1
                                                                            : read.half_hours;
      own.ambiguous |= instant && found && own.half_hours != half_hours;
      own.half_hours |= half_hours;
      found = true;
    }
    own.instant = instants;
    own.ambiguous |= (own.half_hours & (own.half_hours >> 24) & ((std::uint64_t(1) << 24) - 1)) != 0 && !instants;
    if (found) return &own;
  }
  if (LocaleDateNameAt(word, locale, DateName::kMonth) == word.size() ||
      LocaleDateNameAt(word, locale, DateName::kWeekday) == word.size()) {
    return nullptr;
  }
  for (std::size_t i = data.connecting.begin; i < data.connecting.end; ++i) {
    if (tables.Text(tables.connecting_words[i]) == word) return nullptr;
  }
  return merged;
}

// The merged word a key finds, unless it is one the English reading reads,
// which keeps the meaning that reading gives it.
const MergedWord* MergedWordOf(const WordKey* key) {
  if (key == nullptr) return nullptr;
  const MergedWord& word = kLocaleTables.words[key->word];
  return word.english ? nullptr : &word;
}

}  // namespace

TimeReading ReadTimeInLocale(std::string_view text, Locale locale) noexcept {
  const LocaleTables& tables = kLocaleTables;
  const LocaleData& data = tables.locales[locale.index()];
  LocaleTextBuffer normal;
  if (!Normalize(text, normal) || normal.empty()) return Refused(Unreadable::kNotATime);
  const LocaleForms& forms = *data.forms;
  for (std::size_t i = forms.read.begin; i < forms.read.end; ++i) {
    const TokenRun run = tables.read_patterns[i];
    const Tokens tokens{tables.read_tokens + run.begin, tables.read_tokens + run.end};
    Matcher matcher(data, normal.view());
    if (!matcher.Match(tokens, tokens.begin, 0, Pieces())) continue;
    const Pieces& found = matcher.result();
    return Found(TimeAccess::Make(Resolved(found), found.minute, found.second));
  }
  return Refused(Unreadable::kNotATime);
}

bool IsLocaleAmOrPm(std::string_view word, Locale locale) noexcept {
  LocaleTextBuffer normal;
  if (!Normalize(word, normal) || normal.empty()) return false;
  const LocaleTables& tables = kLocaleTables;
  const ReadWordList& list = tables.locales[locale.index()].forms->read_words;
  for (std::size_t w = list.begin; w < list.am_pm_end; ++w) {
    if (tables.Text(tables.read_words[w].normal) == normal.view()) return true;
  }
  return false;
}

template <class Out>
bool WithAsciiDigits(std::string_view text, Out& out) {
  out.clear();
  if (text.size() > kLongestLocaleText) return false;
  int system = -1;
  bool changed = false;
  for (std::size_t i = 0; i < text.size();) {
    const CodePoint c = DecodeAt(text, i);
    if (c.size == 0) return false;
    const int digits = c.value >= 0x80 ? DigitSystemOf(c.value) : -1;
    if (digits >= 0 || (c.value >= '0' && c.value <= '9')) {
      const int own = digits >= 0 ? digits : 0;
      if (system >= 0 && system != own) return false;
      system = own;
    }
    if (digits >= 0) {
      out.push_back(char('0' + (c.value - kDigitZeros[digits])));
      changed = true;
    } else {
      out.append(text.substr(i, c.size));
    }
    i += c.size;
  }
  return changed;
}
template bool WithAsciiDigits(std::string_view text, std::string& out);
template bool WithAsciiDigits(std::string_view text, LocaleTextBuffer& out);

namespace {

// The time a day-period word places the hour of a clock at, the locale's
// meaning first under a locale, or why there is none.
TimeReading PlacedByWord(std::string_view word, int hour, int minute, int second, bool hour_alone,
                         const std::optional<Locale>& locale) {
  const MergedWord* known = MergedWordOf(kLocaleTables.FindKey(word));
  MergedWord own;
  if (known != nullptr && locale) {
    const MergedWord* const merged = known;
    known = InLocale(merged, word, *locale, own);
    // A word a locale writes for a day period is read by that locale's meaning.
    if (known == &own) own.mistakable = false;
  }
  if (known == nullptr) return Refused(Unreadable::kNotATime);
  // A word that locales read differently says so first.
  if (known->mistakable && !known->ambiguous) return Refused(Unreadable::kLocaleWord);
  const PlacedHour placed = PlaceHour(*known, hour, minute, second, hour_alone);
  if (placed.hour < 0) return Refused(placed.why);
  return Found(TimeAccess::Make(placed.hour, minute, second));
}

// The units of an hour, its minutes and its seconds as a script writes
// them after each number: Japanese and Traditional Chinese, Simplified
// Chinese both ways, Korean.
struct ClockUnits {
  std::string_view hour, minute, second;
};
constexpr ClockUnits kClockUnits[] = {
    {"\u6642", "\u5206", "\u79d2"},  // 時 分 秒
    {"\u65f6", "\u5206", "\u79d2"},  // 时 分 秒
    {"\u70b9", "\u5206", "\u79d2"},  // 点 分 秒
    {"\u9ede", "\u5206", "\u79d2"},  // 點 分 秒
    {"\uc2dc", "\ubd84", "\ucd08"},  // 시 분 초
};

// A number of one or two digits and the unit after it, a blank between
// them or none, at normal[at]: true with the number, at past the unit.
bool NumberWithUnit(std::string_view normal, std::size_t& at, std::string_view unit, int& value) {
  std::size_t end = at;
  while (end < normal.size() && end - at < 3 && IsDigit(normal[end])) ++end;
  if (end == at || end - at > 2) return false;
  std::size_t unit_at = end < normal.size() && normal[end] == ' ' ? end + 1 : end;
  if (normal.substr(unit_at, unit.size()) != unit) return false;
  value = normal[at] - '0';
  if (end - at == 2) value = value * 10 + (normal[end - 1] - '0');
  at = unit_at + unit.size();
  if (at < normal.size() && normal[at] == ' ') ++at;
  return true;
}

// An hour, its minutes and its seconds each with its unit, from normal[at]
// to the end, as CJK scripts write them ("6時13分", "3시 30분", "15時"),
// or ASCII h between an hour and two digits of minutes ("19h30"): true with
// the clock, hour_alone when it has no minutes.
bool ClockWithUnits(std::string_view normal, std::size_t at, int& hour, int& minute, int& second, bool& hour_alone) {
  minute = second = 0;
  const std::size_t begin = at;
  for (const ClockUnits& units : kClockUnits) {
    at = begin;
    if (!NumberWithUnit(normal, at, units.hour, hour)) continue;
    hour_alone = !NumberWithUnit(normal, at, units.minute, minute);
    if (!hour_alone) NumberWithUnit(normal, at, units.second, second);
    return at == normal.size() || (at + 1 == normal.size() && normal[at] == ' ');
  }
  // "8h10": an hour of one or two digits, h and two digits, and nothing more.
  const std::string_view ascii = normal.substr(begin);
  const std::size_t h = ascii.find('h');
  if (h == 0 || h > 2 || ascii.size() != h + 3 || !IsDigit(ascii[h + 1]) || !IsDigit(ascii[h + 2])) return false;
  if (h == 2 && !IsDigit(ascii[1])) return false;
  if (!IsDigit(ascii[0])) return false;
  hour = h == 1 ? ascii[0] - '0' : (ascii[0] - '0') * 10 + (ascii[1] - '0');
  minute = (ascii[h + 1] - '0') * 10 + (ascii[h + 2] - '0');
  hour_alone = false;
  return true;
}

}  // namespace

TimeReading ReadTimeInAnyLocale(std::string_view text, const std::optional<Locale>& locale) noexcept {
  LocaleTextBuffer buffer;
  if (!Normalize(text, buffer) || buffer.empty()) return Refused(Unreadable::kNotATime);
  const std::string_view normal = buffer.view();
  // The time: digits and colons; a word before or after it, or none.
  const std::size_t first = normal.find_first_of("0123456789");
  if (first == std::string_view::npos) return Refused(Unreadable::kNotATime);
  std::size_t last = first;
  while (last < normal.size() && (IsDigit(normal[last]) || normal[last] == ':')) ++last;
  std::string_view before = normal.substr(0, first);
  while (!before.empty() && before.back() == ' ') before.remove_suffix(1);
  // Or the clock of units, after a word or none.
  if (int hour, minute, second; last < normal.size() && normal[last] != ':' &&
                                normal.find(':') == std::string_view::npos) {
    if (bool hour_alone; ClockWithUnits(normal, first, hour, minute, second, hour_alone)) {
      // "8h10" stands alone, where a word before it may be a count's.
      if (minute > 59 || second > 59 || (before.empty() && hour > 23)) return Refused(Unreadable::kOutOfRange);
      if (before.empty()) return Found(TimeAccess::Make(hour, minute, second));
      if (normal[last] == 'h') return Refused(Unreadable::kNotATime);
      // Japanese counts the hours of its 12-hour clock from 0: 午後0時 is noon.
      return PlacedByWord(before, hour == 0 ? 12 : hour, minute, second, hour_alone, locale);
    }
  }
  std::string_view after = normal.substr(last);
  while (!after.empty() && after.front() == ' ') after.remove_prefix(1);
  if (!before.empty() && !after.empty()) return Refused(Unreadable::kNotATime);
  const std::string_view word = before.empty() ? after : before;

  const Fields fields = ReadFields(normal.substr(first, last - first), ":");
  if (!fields.valid || fields.empty_field || !fields.hour_has_digit) return Refused(Unreadable::kNotATime);
  const int hour = fields.values[0], minute = fields.values[1], second = fields.values[2];
  if (minute > 59 || second > 59) return Refused(Unreadable::kOutOfRange);
  if (word.empty()) {
    // Digits alone are a bare number, which the English reading decides
    // once they are ASCII.
    if (normal.find(':') == std::string_view::npos) return Refused(Unreadable::kBareNumber);
    // Digits of another system on the 24-hour clock: "२०:०५".
    if (hour > 23) return Refused(Unreadable::kOutOfRange);
    return Found(TimeAccess::Make(hour, minute, second));
  }
  return PlacedByWord(word, hour, minute, second, normal.find(':') == std::string_view::npos, locale);
}

bool NormalizeWithOffsets(std::string_view text, LocaleTextBuffer& out, NormalOffsets& from) noexcept {
  return NormalizeFrom<true>(text, out, from.at);
}

namespace {

// MatchNormal, taken into the loop over a locale's names.
AMBRELON_ALWAYS_INLINE std::size_t MatchNormalAt(std::string_view text, std::string_view normal) {
  std::size_t at = 0, matched = 0;
  while (matched < normal.size()) {
    if (at >= text.size()) return 0;
    const CodePoint c = DecodeAt(text, at);
    if (c.size == 0) return 0;
    if (IsBlank(c.value)) {
      if (normal[matched] != ' ') return 0;
      ++matched;
      at += c.size;
      for (CodePoint next; at < text.size() && (next = DecodeAt(text, at)).size > 0 && IsBlank(next.value);) {
        at += next.size;
      }
      continue;
    }
    const text::Utf8Bytes folded = text::Encoded(Folded(c.value));
    if (normal.substr(matched, folded.size) != folded.view()) return 0;
    matched += folded.size;
    at += c.size;
  }
  return at;
}

}  // namespace

std::size_t MatchNormal(std::string_view text, std::string_view normal) noexcept { return MatchNormalAt(text, normal); }

std::size_t LocaleDateNameAt(std::string_view text, Locale locale, DateName kind) noexcept {
  const LocaleTables& tables = kLocaleTables;
  const LocaleData& data = tables.locales[locale.index()];
  const std::size_t begin = kind == DateName::kMonth ? data.months_begin : data.weekdays_begin;
  const std::size_t end = kind == DateName::kMonth ? data.months_end : data.weekdays_end;
  // Most texts differ from most names at their first byte, which folds at
  // once when it is ASCII (no name begins with a blank).
  const unsigned char first = text.empty() ? 0x80 : static_cast<unsigned char>(text[0]);
  // The longest first: "juni" before "jun".
  for (std::size_t i = begin; i < end; ++i) {
    const std::string_view name = tables.Text(tables.date_names[i]);
    if (first < 0x80 && name[0] != char(Folded(first))) continue;
    if (const std::size_t length = MatchNormalAt(text, name); length > 0) return length;
  }
  return 0;
}

}  // namespace ambrelon::detail

// Reading a time as a locale writes it: by its patterns, its digits and its
// day-period words.
//
//   ReadTimeInLocale("오후 8:05", *Locale::Find("ko"))   // 20:05
//   ReadTimeInLocale("8:05 in the evening", *Locale::Find("en"))  // 20:05
#include "locale_reading.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "always_inline.h"
#include "digit_systems.h"
#include "locale_data.h"
#include "locale_shape.h"
#include "reading_text.h"
#include "time_fields.h"

namespace ambrelon::detail {
namespace {

// One code point of UTF-8 text, and its length; 0 where no well-formed
// character starts.
struct CodePoint {
  char32_t value;
  std::size_t size;
};

AMBRELON_ALWAYS_INLINE CodePoint DecodeAt(std::string_view text, std::size_t i) {
  if (static_cast<unsigned char>(text[i]) < 0x80) return {char32_t(text[i]), 1};
  const std::size_t size = Utf8LengthAt(text, i);
  if (size == 0) return {0, 0};
  char32_t value = static_cast<unsigned char>(text[i]) & (0x7F >> size);
  for (std::size_t k = 1; k < size; ++k) value = value << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  return {value, size};
}

template <class Out>
constexpr void Encode(char32_t c, Out& out) {
  if (c < 0x80) {
    out.push_back(char(c));
  } else if (c < 0x800) {
    out.push_back(char(0xC0 | c >> 6));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(char(0xE0 | c >> 12));
    out.push_back(char(0x80 | (c >> 6 & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else {
    out.push_back(char(0xF0 | c >> 18));
    out.push_back(char(0x80 | (c >> 12 & 0x3F)));
    out.push_back(char(0x80 | (c >> 6 & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  }
}

constexpr bool IsBlank(char32_t c) {
  return c == ' ' || c == '\t' || c == 0xA0 || c == 0x2007 || c == 0x2009 || c == 0x202F;
}
// Marks that order text in both directions, and write nothing.
constexpr bool IsDirectionMark(char32_t c) { return c == 0x200E || c == 0x200F || c == 0x061C; }

// Capitals as small letters, in the scripts whose letters have case and
// whose locales write day periods in them.
constexpr char32_t Folded(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  if (c >= 0x100 && c <= 0x17F && c % 2 == 0 && c != 0x130) return c + 1;  // Latin Extended-A, mostly pairs
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;              // Greek
  if (c >= 0x386 && c <= 0x38F) return c == 0x386 ? 0x3AC : c <= 0x38A ? c + 0x25 : c == 0x38C ? 0x3CC : c + 0x3F;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;  // Cyrillic
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

// The buffer Normalize writes: no character grows as it is folded or its
// digits made ASCII, so as long as the longest text.
struct NormalText {
  char bytes[kLongestLocaleText + 4];
  std::size_t size = 0;

  void push_back(char c) { bytes[size++] = c; }
  bool empty() const { return size == 0; }
  std::string_view view() const { return std::string_view(bytes, size); }
};

// Text as the matcher compares it: digits of any one system as ASCII, each
// run of blanks one space, none at the ends, direction marks dropped,
// letters folded. False when digits of two systems mix, or the text is no
// UTF-8 or too long.
template <class Out>
bool Normalize(std::string_view text, Out& out) {
  out = Out();
  if (text.size() > kLongestLocaleText) return false;
  int system = -1;
  bool blank = false;
  for (std::size_t i = 0; i < text.size();) {
    const CodePoint c = DecodeAt(text, i);
    if (c.size == 0) return false;
    i += c.size;
    if (IsDirectionMark(c.value)) continue;
    if (IsBlank(c.value)) {
      blank = !out.empty();
      continue;
    }
    if (blank) out.push_back(' ');
    blank = false;
    if (const int digits = DigitSystemOf(c.value); digits >= 0) {
      if (system >= 0 && system != digits) return false;
      system = digits;
      out.push_back(char('0' + (c.value - kDigitZeros[digits])));
      continue;
    }
    Encode(Folded(c.value), out);
  }
  return true;
}

std::string Normalized(std::string_view text) {
  std::string out;
  Normalize(text, out);
  return out;
}

// A pattern's pieces.
enum class Piece { kHour, kMinute, kSecond, kPeriod, kFlexible, kNoonOrPeriod, kLiteral, kBlank };

struct Token {
  Piece piece;
  char letter = 0;       // of an hour: h, H, K or k
  std::string literal = {};  // normalized
};

std::vector<Token> Compile(std::string_view pattern) {
  std::vector<Token> tokens;
  // Literal text comes a byte or a quoted run at a time; its characters
  // are gathered before they are decoded.
  std::string pending;
  const auto flush = [&] {
    for (std::size_t i = 0; i < pending.size();) {
      const CodePoint c = DecodeAt(pending, i);
      if (c.size == 0) break;
      if (IsBlank(c.value)) {
        if (tokens.empty() || tokens.back().piece != Piece::kBlank) tokens.push_back({Piece::kBlank});
      } else if (!IsDirectionMark(c.value)) {
        if (tokens.empty() || tokens.back().piece != Piece::kLiteral) tokens.push_back({Piece::kLiteral});
        Encode(Folded(c.value), tokens.back().literal);
      }
      i += c.size;
    }
    pending.clear();
  };
  const auto field = [&](char letter, std::size_t) {
    flush();
    switch (letter) {
      case 'h': case 'H': case 'K': case 'k':
        tokens.push_back({Piece::kHour, letter});
        return true;
      case 'm':
        tokens.push_back({Piece::kMinute});
        return true;
      case 's':
        tokens.push_back({Piece::kSecond});
        return true;
      case 'a':
        tokens.push_back({Piece::kPeriod});
        return true;
      case 'b':
        tokens.push_back({Piece::kNoonOrPeriod});
        return true;
      case 'B':
        tokens.push_back({Piece::kFlexible});
        return true;
      default:  // a field no time pattern of CLDR's has
        return false;
    }
  };
  if (!ForEachPatternPart(pattern, field, [&](std::string_view text) { pending.append(text); })) return {};
  flush();
  return tokens;
}

// What the words of a day period say of the time.
enum class Meaning { kAm, kPm, kNoon, kMidnight, kFlexible };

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
      const int base = hour % 12;
      if (!found.has_period) return -1;
      switch (found.meaning) {
        case Meaning::kAm:
          return base;
        case Meaning::kPm:
          return base + 12;
        case Meaning::kNoon:
          return base == 0 ? 12 : -1;
        case Meaning::kMidnight:
          return base == 0 ? 0 : -1;
        case Meaning::kFlexible: {
          const auto inside = [&](int hour24) {
            return (found.half_hours >> ((hour24 * 60 + found.minute) / 30) & 1) != 0;
          };
          const bool morning = inside(base), evening = inside(base + 12);
          if (morning == evening) return -1;
          return morning ? base : base + 12;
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

// The half hours a flexible period covers: it may come back later in the
// day under the same word.
std::uint64_t HalfHoursOf(const LocaleData& locale, std::size_t period) {
  const LocaleTables& tables = kLocaleTables;
  const std::string_view word = tables.Text(tables.periods[period].words[kAbbreviated]);
  std::uint64_t half_hours = 0;
  for (std::size_t q = locale.periods_begin; q < locale.periods_end; ++q) {
    if (tables.Text(tables.periods[q].words[kAbbreviated]) != word) continue;
    const std::size_t end = q + 1 < locale.periods_end ? tables.periods[q + 1].from_half_hour : 48;
    for (std::size_t h = tables.periods[q].from_half_hour; h < end; ++h) half_hours |= std::uint64_t(1) << h;
  }
  return half_hours;
}

class Matcher {
 public:
  Matcher(const LocaleData& locale, std::string_view text) : locale_(locale), text_(text) {}

  bool Match(const std::vector<Token>& tokens, std::size_t token, std::size_t at, Pieces found) {
    if (token == tokens.size()) {
      // A reading whose fields and period make no time gives way to the
      // next: a word may name a period and, in another width, the instant.
      if (at != text_.size() || Resolved(found) < 0) return false;
      result_ = found;
      return true;
    }
    const Token& t = tokens[token];
    const auto next = [&](std::size_t from, const Pieces& with) { return Match(tokens, token + 1, from, with); };
    switch (t.piece) {
      case Piece::kBlank:
        if (at < text_.size() && text_[at] == ' ') ++at;
        return next(at, found);
      case Piece::kLiteral:
        if (text_.substr(at, t.literal.size()) != t.literal) return false;
        return next(at + t.literal.size(), found);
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
  // Each word the token may stand for, a blank before or after it or none.
  bool Period(const std::vector<Token>& tokens, std::size_t token, std::size_t at, const Pieces& found) {
    const Piece piece = tokens[token].piece;
    const LocaleTables& tables = kLocaleTables;
    const auto attempt = [&](const LocaleWords& words, Meaning meaning, std::uint64_t half_hours) {
      for (const LocaleText& word : words) {
        const std::string folded = Normalized(tables.Text(word));
        if (folded.empty() || text_.substr(at, folded.size()) != folded) continue;
        Pieces with = found;
        with.has_period = true;
        with.meaning = meaning;
        with.half_hours = half_hours;
        std::size_t after = at + folded.size();
        if (Match(tokens, token + 1, after, with)) return true;
        if (after < text_.size() && text_[after] == ' ' && Match(tokens, token + 1, after + 1, with)) return true;
      }
      return false;
    };
    if (piece == Piece::kPeriod || piece == Piece::kNoonOrPeriod) {
      if (attempt(locale_.am, Meaning::kAm, 0) || attempt(locale_.pm, Meaning::kPm, 0)) return true;
    }
    if (piece == Piece::kNoonOrPeriod) {
      if (attempt(locale_.noon, Meaning::kNoon, 0) || attempt(locale_.midnight, Meaning::kMidnight, 0)) return true;
    }
    if (piece == Piece::kFlexible) {
      if (attempt(locale_.flexible_noon, Meaning::kNoon, 0) ||
          attempt(locale_.flexible_midnight, Meaning::kMidnight, 0)) {
        return true;
      }
      for (std::size_t p = locale_.periods_begin; p < locale_.periods_end; ++p) {
        if (attempt(tables.periods[p].words, Meaning::kFlexible, HalfHoursOf(locale_, p))) return true;
      }
    }
    return false;
  }

  const LocaleData& locale_;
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
  const int base = hour == 12 ? 0 : hour;
  // One shift for both halves: GCC 12 at -O2 misjudges the range of two
  // shifts of the same word here, and reads every morning as neither.
  const std::uint64_t from = half_hours >> (base * 2 + (minute >= 30));
  const bool morning = (from & 1) != 0, evening = (from >> 24 & 1) != 0;
  if (morning == evening) return -1;
  return morning ? base : base + 12;
}

PlacedHour PlaceHour(const MergedWord& known, int hour, int minute, int second) {
  if (known.ambiguous) return {-1, Unreadable::kAmbiguousWord};
  if (known.instant) {
    if (hour != 12 || minute != 0 || second != 0) return {-1, Unreadable::kOutOfRange};
    return {known.half_hours == 1 ? 0 : 12, Unreadable::kNotATime};
  }
  const int placed = HourInPeriod(known.half_hours, hour, minute);
  return {placed, placed < 0 ? Unreadable::kOutOfRange : Unreadable::kNotATime};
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
  NormalText normal;
  if (!Normalize(text, normal) || normal.empty()) return Refused(Unreadable::kNotATime);
  for (std::size_t i = 0; i < std::size(data.patterns); ++i) {
    // The tables hold each text once: a pattern kept under several kinds
    // stands at the same place, and is tried once.
    const LocaleText pattern = data.patterns[i];
    const auto same = [&](const LocaleText& earlier) { return earlier.offset == pattern.offset; };
    if (std::any_of(data.patterns, data.patterns + i, same)) continue;
    const std::vector<Token> tokens = Compile(tables.Text(pattern));
    if (tokens.empty()) continue;
    Matcher matcher(data, normal.view());
    if (!matcher.Match(tokens, 0, 0, Pieces())) continue;
    const Pieces& found = matcher.result();
    return Found(TimeAccess::Make(Resolved(found), found.minute, found.second));
  }
  return Refused(Unreadable::kNotATime);
}

bool IsLocaleAmOrPm(std::string_view word, Locale locale) noexcept {
  NormalText normal;
  if (!Normalize(word, normal) || normal.empty()) return false;
  const LocaleData& data = kLocaleTables.locales[locale.index()];
  for (const LocaleWords* words : {&data.am, &data.pm}) {
    for (const LocaleText& text : *words) {
      NormalText written;
      if (Normalize(kLocaleTables.Text(text), written) && written.view() == normal.view()) return true;
    }
  }
  return false;
}

bool WithAsciiDigits(std::string_view text, std::string& out) {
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

TimeReading ReadTimeInAnyLocale(std::string_view text) noexcept {
  NormalText buffer;
  if (!Normalize(text, buffer) || buffer.empty()) return Refused(Unreadable::kNotATime);
  const std::string_view normal = buffer.view();
  // The time: digits and colons; a word before or after it, or none.
  const std::size_t first = normal.find_first_of("0123456789");
  if (first == std::string_view::npos) return Refused(Unreadable::kNotATime);
  std::size_t last = first;
  while (last < normal.size() && (IsDigit(normal[last]) || normal[last] == ':')) ++last;
  std::string_view before = normal.substr(0, first);
  std::string_view after = normal.substr(last);
  while (!before.empty() && before.back() == ' ') before.remove_suffix(1);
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
  const MergedWord* const known = MergedWordOf(kLocaleTables.FindKey(word));
  if (known == nullptr) return Refused(Unreadable::kNotATime);
  // A word that locales read differently says so first.
  if (known->mistakable && !known->ambiguous) return Refused(Unreadable::kLocaleWord);
  const PlacedHour placed = PlaceHour(*known, hour, minute, second);
  if (placed.hour < 0) return Refused(placed.why);
  return Found(TimeAccess::Make(placed.hour, minute, second));
}

namespace {

// The bytes of text that normalize to the start of normal: a character at
// a time, folded, each run of blanks one space; 0 when they do not.
std::size_t MatchNormal(std::string_view text, std::string_view normal) {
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
    NormalText folded;
    Encode(Folded(c.value), folded);
    if (normal.substr(matched, folded.size) != folded.view()) return 0;
    matched += folded.size;
    at += c.size;
  }
  return at;
}

}  // namespace

std::size_t LocaleDateNameAt(std::string_view text, Locale locale, DateName kind) noexcept {
  const LocaleTables& tables = kLocaleTables;
  const LocaleData& data = tables.locales[locale.index()];
  const std::size_t begin = kind == DateName::kMonth ? data.months_begin : data.weekdays_begin;
  const std::size_t end = kind == DateName::kMonth ? data.months_end : data.weekdays_end;
  // The longest first: "juni" before "jun".
  for (std::size_t i = begin; i < end; ++i) {
    if (const std::size_t length = MatchNormal(text, tables.Text(tables.date_names[i])); length > 0) return length;
  }
  return 0;
}

}  // namespace ambrelon::detail

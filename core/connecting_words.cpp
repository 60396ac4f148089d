// Connecting words between a date and its time, or before a time (see
// connecting_words.h).
#include "connecting_words.h"

#include "locale_data.h"
#include "locale_reading.h"
#include "time_reading.h"

namespace ambrelon::detail {

std::size_t ConnectingWordAt(std::string_view text, const std::optional<Locale>& locale) noexcept {
  // Every connecting word begins with a letter, most times with a digit.
  if (text.empty() || IsDigit(text[0])) return 0;
  const LocaleTables& tables = kLocaleTables;
  const TokenRun words = locale ? tables.locales[locale->index()].connecting : tables.any_connecting;
  // The longest first: "a les" before "a".
  for (std::size_t i = words.begin; i < words.end; ++i) {
    const std::size_t word = MatchNormal(text, tables.Text(tables.connecting_words[i]));
    if (word == 0 || word == text.size()) continue;
    const std::string_view after = text.substr(word);
    const std::size_t blanks = after.size() - SkipBlanks(after).size();
    // A word ends at a blank, and a time follows it.
    if (blanks > 0 && blanks < after.size()) return word + blanks;
  }
  return 0;
}

namespace {

// A date pattern of the locale's matched from the start of a normalized
// text: where its date ends and where the text before the time does,
// which must leave some of the text.
class DateMatcher {
 public:
  DateMatcher(const LocaleData& locale, std::string_view normal) : locale_(locale), normal_(normal) {}

  bool Match(const DateToken* token, const DateToken* end, std::size_t at) {
    if (token == end) {
      if (at >= normal_.size()) return false;
      time_at_ = at;
      return true;
    }
    const LocaleTables& tables = kLocaleTables;
    const auto next = [&](std::size_t from) { return Match(token + 1, end, from); };
    switch (token->piece) {
      case DatePiece::kBlank:
        return next(at < normal_.size() && normal_[at] == ' ' ? at + 1 : at);
      case DatePiece::kLiteral: {
        const std::string_view literal = tables.Text(token->literal);
        return normal_.substr(at, literal.size()) == literal && next(at + literal.size());
      }
      case DatePiece::kDateEnd:
        date_end_ = at;
        return next(at);
      case DatePiece::kYear:
      case DatePiece::kTwoDigits:
      case DatePiece::kNumber: {
        const std::size_t most = token->piece == DatePiece::kYear ? 4 : 2;
        const std::size_t least = token->piece == DatePiece::kTwoDigits ? 2 : 1;
        std::size_t digits = 0;
        while (at + digits < normal_.size() && digits < most && IsDigit(normal_[at + digits])) ++digits;
        // The most digits first; a field runs into no more of them.
        if (at + digits < normal_.size() && IsDigit(normal_[at + digits])) return false;
        for (std::size_t take = digits; take >= least && take > 0; --take) {
          if (next(at + take)) return true;
        }
        return false;
      }
      case DatePiece::kMonthName:
      case DatePiece::kWeekdayName: {
        const bool month = token->piece == DatePiece::kMonthName;
        const std::size_t begin = month ? locale_.months_begin : locale_.weekdays_begin;
        const std::size_t names_end = month ? locale_.months_end : locale_.weekdays_end;
        for (std::size_t i = begin; i < names_end; ++i) {
          const std::string_view name = tables.Text(tables.date_names[i]);
          if (normal_.substr(at, name.size()) == name && next(at + name.size())) return true;
        }
        return false;
      }
    }
    return false;
  }

  std::size_t date_end() const { return date_end_; }
  std::size_t time_at() const { return time_at_; }

 private:
  const LocaleData& locale_;
  std::string_view normal_;
  std::size_t date_end_ = 0, time_at_ = 0;
};

// A date as one of the locale's date-time patterns writes it before the
// time, with what stands between them: of those that leave a text, the
// one that reads furthest ("3. listopada 1972. u" before "3. listopada
// 1972.").
DatePrefix LocaleDatePrefix(std::string_view text, Locale locale) {
  const LocaleTables& tables = kLocaleTables;
  const LocaleData& data = tables.locales[locale.index()];
  // Most texts with no date begin with a clock, ASCII digits and a colon,
  // as no date does; the rest begin as some of the locale's dates may,
  // with a number (of any digits) or with none.
  std::size_t digits = 0;
  while (digits < text.size() && IsDigit(text[digits])) ++digits;
  if (digits > 0 && digits < text.size() && text[digits] == ':') return {};
  const bool other_digit = digits == 0 && !text.empty() && static_cast<unsigned char>(text[0]) >= 0x80;
  bool may_begin = false;
  for (std::size_t i = data.dates.begin; i < data.dates.end && !may_begin; ++i) {
    const DatePiece first = tables.date_tokens[tables.date_patterns[i].begin].piece;
    const bool number = first == DatePiece::kYear || first == DatePiece::kTwoDigits || first == DatePiece::kNumber;
    may_begin = other_digit || number == (digits > 0);
  }
  if (!may_begin) return {};
  LocaleTextBuffer normal;
  NormalOffsets from;
  // A date begins the text, as the other dates do, with no blank before it.
  if (!NormalizeWithOffsets(text, normal, from) || normal.empty() || from.at[0] != 0) return {};
  DatePrefix furthest;
  for (std::size_t i = data.dates.begin; i < data.dates.end; ++i) {
    const TokenRun run = tables.date_patterns[i];
    DateMatcher matcher(data, normal.view());
    if (!matcher.Match(tables.date_tokens + run.begin, tables.date_tokens + run.end, 0)) continue;
    if (matcher.date_end() == 0) continue;
    // In the text, each ends where the next byte of the normal form begins.
    const std::size_t time_at = from.at[matcher.time_at()];
    if (time_at > furthest.time_at) furthest = {from.at[matcher.date_end()], time_at, false};
  }
  return furthest;
}

// A connecting word at the start of text, as ConnectingWordAt finds it,
// unless another follows it, line ends aside: one word, not a run of
// them, whose reading would read each again, or keep fewer than came.
std::size_t OneConnectingWordAt(std::string_view text, const std::optional<Locale>& locale) {
  const std::size_t word = ConnectingWordAt(text, locale);
  return word == 0 || ConnectingWordAt(WithoutBlanks(text.substr(word)), locale) != 0 ? 0 : word;
}

}  // namespace

DatePrefix WithConnectingWordOrLocaleDate(std::string_view text, DatePrefix date,
                                          const std::optional<Locale>& locale) noexcept {
  // A date that leaves a digit, a time's commonest start, needs no more
  // looking; else the locale's own dates may read further.
  if (locale && (date.date_size == 0 || date.time_at >= text.size() || !IsDigit(text[date.time_at]))) {
    if (const DatePrefix own = LocaleDatePrefix(text, *locale); own.time_at > date.time_at) date = own;
  }
  if (date.date_size > 0 && !date.iso_t && date.time_at < text.size()) {
    date.time_at += OneConnectingWordAt(text.substr(date.time_at), locale);
  }
  return date;
}

bool ReadAfterConnectingWord(std::string_view text, const ReadOptions& options, TimeReading& reading) noexcept {
  const std::string_view trimmed = WithoutBlanks(text);
  const std::size_t word = OneConnectingWordAt(trimmed, options.locale);
  if (word == 0) return false;
  TimeReading after = ReadTimeSafe(trimmed.substr(word), options);
  if (after.blank) return false;
  if (after.time) {
    // Up to the time, past a date it may have after the word.
    const std::size_t time_at = after.before_time.empty()
                                    ? word
                                    : std::size_t(after.before_time.data() + after.before_time.size() - trimmed.data());
    after.before_time = trimmed.substr(0, time_at);
  }
  reading = after;
  return true;
}

}  // namespace ambrelon::detail

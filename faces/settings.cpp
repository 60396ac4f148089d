/*
 * Sets options one at a time from text, then checks them as a whole, because some rules span two
 * options that may arrive in either order. SetOption finds the name's entry, which also gives the
 * spelling for the caller's face, and stores the value or returns a message. Finish belongs after
 * the last SetOption: it folds fraction and output_locale into the format, then refuses
 * combinations that cannot work together. An empty string means success in both, and Finish
 * returns at the first conflict it meets.
 */
#include "settings.h"

#include "option_table.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace ambrelon::faces {
namespace {

// Folds A to Z only, without the C locale; other bytes must match exactly.
bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The value among the words, or the message that lists them.
template <typename Value>
std::string Choose(const std::string& name, std::string_view word,
                   std::initializer_list<std::pair<std::string_view, Value>> choices, std::string_view listed,
                   Value& value) {
  // The value is written only on a match, so a refused word leaves the setting as it was.
  for (const auto& [choice, meaning] : choices) {
    if (SameWord(word, choice)) {
      value = meaning;
      return {};
    }
  }
  return name + " must be " + std::string(listed) + ", not " + Quoted(word);
}

// A separator stands between digits: it cannot be one, nor a blank, nor
// a letter of am, pm or ISO 8601's T.
std::string SetSeparator(Settings& settings, std::string_view word) {
  const std::string_view separator = SameWord(word, "comma") ? std::string_view(",") : word;
  // The size is tested first, which keeps separator[0] valid when the word is empty. Control
  // characters such as a tab, and bytes from 0x80 up, are refused too.
  if (separator.size() != 1 || static_cast<unsigned char>(separator[0]) >= 0x80 ||
      static_cast<unsigned char>(separator[0]) < 0x20) {
    return "the separator must be one character (or comma), not " + Quoted(word);
  }
  const char c = separator[0];
  const char lower = c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
  if ((c >= '0' && c <= '9') || c == ' ' || lower == 'a' || lower == 'p' || lower == 't') {
    return "the separator cannot be " + Quoted(word) + ": digits, blanks, a, p and t belong to the time";
  }
  settings.separator = std::string(separator);
  return {};
}

// The locales whose tags begin as this one's language does, for a message
// about a tag not found: "de, de_AT, de_BE, ...".
std::string CloseTags(std::string_view tag) {
  // Cuts the tag at its first - or _, so "de-XX" and "de_XX" both look for "de"; a tag with
  // neither is used whole. An empty result means no locale shares the language.
  const std::string_view language = tag.substr(0, std::min(tag.find_first_of("-_"), tag.size()));
  std::string close;
  int listed = 0;
  for (std::size_t i = 0; i < Locale::Count() && listed < 8; ++i) {
    const std::string_view known = Locale::At(i).tag();
    const std::string_view known_language = known.substr(0, std::min(known.find('_'), known.size()));
    if (!SameWord(known_language, language)) continue;
    // The count rises as the separator is chosen: the first tag gets none, the later ones a comma.
    close.append(listed++ == 0 ? "" : ", ").append(known);
  }
  return close;
}

// An option's name as the face writes it.
std::string Named(std::string_view name, Face face) { return SpelledName(*FindOption(name), face); }

}  // namespace

std::string UnknownOption(std::string_view name) {
  return "unknown option " + Quoted(name) + "; options are " + OptionTextNames();
}

// These are the settings that Finish gathers into settings.format; the others concern how a text
// is read or what becomes of one that cannot be.
bool IsOutputOption(std::string_view name) {
  return name == "format" || name == "fraction" || name == "output_locale";
}

std::string SetOption(Settings& settings, std::string_view name, std::string_view value, Face face) {
  const OptionEntry* const entry = FindOption(name);
  // An entry offered to none of Python, SQL and JavaScript is reported as unknown here, even
  // though the table has it.
  if (entry == nullptr || (entry->faces & (kInPython | kInSql | kInJavaScript)) == 0) return UnknownOption(name);
  const std::string named = SpelledName(*entry, face);
  if (name == "reading") {
    return Choose<Reading>(named, value, {{"safe", Reading::kSafe}, {"program", Reading::kProgram}},
                           "safe or program", settings.reading);
  }
  if (name == "zone") {
    return Choose<ZonePolicy>(
        named, value,
        {{"refuse", ZonePolicy::kRefuse},
         {"keep", ZonePolicy::kKeep},
         {"drop", ZonePolicy::kDrop},
         {"utc", ZonePolicy::kUtc}},
        "refuse, keep, drop or utc", settings.zones);
  }
  if (name == "date") {
    return Choose<DatePolicy>(
        named, value,
        {{"refuse", DatePolicy::kRefuse},
         {"keep", DatePolicy::kKeep},
         {"drop", DatePolicy::kDrop},
         {"iso", DatePolicy::kIso}},
        "refuse, keep, drop or iso", settings.dates);
  }
  if (name == "date_order") {
    return Choose<DateOrder>(named, value,
                             {{"dmy", DateOrder::kDayMonthYear},
                              {"mdy", DateOrder::kMonthDayYear},
                              {"ymd", DateOrder::kYearMonthDay}},
                             "dmy, mdy or ymd", settings.date_order);
  }
  if (name == "year") {
    int year = 0;
    // 10000 marks a bad year and sticks, since the test year < 10000 then fails for each later
    // character: "12a4" goes 1, 12, 10000, 10000. It also bounds the sum, which never passes
    // 99999, however long the text.
    for (const char c : value) year = c >= '0' && c <= '9' && year < 10000 ? year * 10 + (c - '0') : 10000;
    // Zero is refused because settings.year uses 0 for not given.
    if (value.empty() || year < 1 || year > 9999) return named + " must be a year of 1 to 9999, not " + Quoted(value);
    settings.year = year;
    return {};
  }
  if (name == "compact") {
    return Choose<bool>(named, value, {{"0", false}, {"1", true}, {"false", false}, {"true", true}},
                        "0 or 1 (false or true)", settings.compact);
  }
  if (name == "errors") {
    return Choose<Errors>(named, value,
                          {{"coerce", Errors::kCoerce}, {"raise", Errors::kRaise}, {"ignore", Errors::kIgnore}},
                          "coerce, raise or ignore", settings.errors);
  }
  if (name == "fraction") {
    if (value.size() != 1 || value[0] < '0' || value[0] > '9') {
      return named + " must be 0 to 9, not " + Quoted(value);
    }
    settings.fraction = value[0] - '0';
    return {};
  }
  if (name == "separator") return SetSeparator(settings, value);
  if (name == "locale" || name == "output_locale") {
    std::optional<Locale>& locale = name == "locale" ? settings.locale : settings.output_locale;
    locale = Locale::Find(value);
    // An empty optional means that no locale has this tag; the message then offers up to eight of
    // the same language.
    if (locale) return {};
    const std::string close = CloseTags(value);
    return "unknown locale " + Quoted(value) + (close.empty() ? "" : "; close: " + close);
  }
  if (name == "format") return ReadOutputFormat(value, settings.format);
  return UnknownOption(name);
}

// The order matters: output_locale may turn a pattern into a code, and the later steps act on
// whichever form the format has by then. The settings are changed along the way, so a message from
// a later check can leave the format already rewritten.
std::string Finish(Settings& settings, Use use, Face face) {
  if (settings.output_locale) {
    // A locale writes the clock and fields of the format, its own way.
    if (settings.fraction > 0) {
      // A fraction of 0 passes, as it asks for no digits.
      return Named("fraction", face) + " cannot go with " + Named("output_locale", face) +
             ": a locale writes no fraction";
    }
    const TimePattern* pattern = settings.format.pattern();
    if (pattern && pattern->Format().fraction.count() > 0) {
      return "format " + Quoted(settings.format.written()) + " writes a fraction: " + Named("output_locale", face) +
             " writes none";
    }
    // Only the pattern's clock and fields carry over; the locale supplies the layout.
    TimeFormat code = pattern ? pattern->Format() : *settings.format.code();
    code.fraction = 0;
    code.locale = settings.output_locale;
    settings.format = OutputFormat(code);
    // Back to not given, or the code branch below would apply the fraction again.
    settings.fraction = -1;
  }
  if (const TimePattern* pattern = settings.format.pattern()) {
    // Even 0 is refused here, since a pattern states its own digits.
    if (settings.fraction >= 0) {
      return Named("fraction", face) + " cannot go with a pattern: write its digits as %3N in the pattern";
    }
    // Keep and utc both leave a zone to write; refuse and drop do not.
    if (pattern->WritesZone() && settings.zones != ZonePolicy::kKeep && settings.zones != ZonePolicy::kUtc) {
      return "format " + Quoted(settings.format.written()) + " writes a zone: it needs " +
             Spelled("zone", "keep", face);
    }
    if (pattern->WritesDate() && settings.dates != DatePolicy::kIso) {
      return "format " + Quoted(settings.format.written()) + " writes a date: it needs " + Spelled("date", "iso", face);
    }
  } else if (settings.fraction >= 0) {
    // code() points to a const format, so a copy is changed and put back. With format 3M and
    // fraction 3, the result is 3M with three fraction digits.
    TimeFormat code = *settings.format.code();
    code.fraction = settings.fraction;
    settings.format = OutputFormat(code);
  }
  // For example, 00:30 at +02:00 on 1 March is 22:30 UTC on the last day of February, so the date
  // must be understood, not just copied.
  if (settings.zones == ZonePolicy::kUtc && settings.dates != DatePolicy::kIso) {
    return Spelled("zone", "utc", face) + " moves a date across midnight: it needs " + Spelled("date", "iso", face);
  }
  // When both are given without date=iso, the message names the year.
  if ((settings.date_order != DateOrder::kUnknown || settings.year != 0) && settings.dates != DatePolicy::kIso) {
    return Named(settings.year != 0 ? "year" : "date_order", face) + " reads a date's meaning: it needs " +
           Spelled("date", "iso", face);
  }
  if ((settings.locale || settings.dates != DatePolicy::kRefuse) && settings.reading == Reading::kProgram) {
    return Named(settings.locale ? "locale" : "date", face) + " cannot go with " +
           Spelled("reading", "program", face) + ": the program reads only its own way";
  }
  // Text and zoned results have room for a zone; a plain value has none, so utc is refused here as
  // well as keep.
  if (use == Use::kValue && (settings.zones == ZonePolicy::kKeep || settings.zones == ZonePolicy::kUtc)) {
    const std::string_view keeps = face == Face::kPython       ? "parse_time"
                                   : face == Face::kJavaScript ? "parseTime"
                                                               : "ambrelon_timetz";
    return Spelled("zone", "keep", face) + " needs a function that keeps the zone: " + std::string(keeps);
  }
  return {};
}

}  // namespace ambrelon::faces

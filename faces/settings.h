// The options every face takes, by the same words and with the same
// limits: reading, separator, zone, date, date_order, year, compact,
// fraction, format, locale, output_locale and errors.
// The filter spells them as flags, Python as keywords, the databases as an
// option text; each hands the name and the value's text to SetOption.
//
//   Settings settings;
//   SetOption(settings, "zone", "keep", Face::kSql);              // empty: set
//   SetOption(settings, "fraction", "10", Face::kFilter);         // "--fraction must be 0 to 9, not \"10\""
//   std::string error = Finish(settings, Use::kText, Face::kSql);
#pragma once

#include <ambrelon/locale.h>
#include <ambrelon/time.h>

#include <optional>

#include <string>
#include <string_view>

#include "messages.h"
#include "output_format.h"

namespace ambrelon::faces {

// What the caller asks for a text that is no time: pandas' words.
enum class Errors : unsigned char { kCoerce, kRaise, kIgnore };

// What a function gives, which decides the options it takes.
enum class Use : unsigned char {
  kText,   // a text in a format: every option (the filter, convert, ambrelon_convert)
  kValue,  // a time, seconds or a duration: reading options, but no zone to keep
  kZoned,  // a time with its zone (parse_time, ambrelon_timetz): reading options
};

struct Settings {
  OutputFormat format;
  int fraction = -1;  // not given
  Reading reading = Reading::kSafe;
  std::string separator = ":";
  ZonePolicy zones = ZonePolicy::kRefuse;
  DatePolicy dates = DatePolicy::kRefuse;
  DateOrder date_order = DateOrder::kUnknown;
  int year = 0;  // not given
  bool compact = false;
  std::optional<Locale> locale;
  std::optional<Locale> output_locale;
  Errors errors = Errors::kCoerce;

  // A view of the separator: valid while these settings live unchanged.
  ReadOptions Read() const {
    return {reading, separator, zones, compact, locale, dates, date_order, static_cast<std::int16_t>(year)};
  }
};

// Whether an option only shapes the text written: format, fraction and
// output_locale.
bool IsOutputOption(std::string_view name);

// "unknown option \"x\"; options are ...".
std::string UnknownOption(std::string_view name);

// Sets one option from its words, in any case: "zone" "KEEP". An error
// message, naming the option as the face writes it, or empty.
std::string SetOption(Settings& settings, std::string_view name, std::string_view value, Face face);

// The checks across options, once all are set, for a function of this
// use on this face: the fraction goes into the format, a pattern's zone
// needs zone=keep and its date date=iso, as date_order and year do, and
// output_locale writes a pattern's clock and fields but no fraction. An
// error message, or empty.
std::string Finish(Settings& settings, Use use, Face face);

}  // namespace ambrelon::faces

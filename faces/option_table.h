// Every option of every face, once: its name, the faces that take it, the
// filter's flag and argument, and its line of help. The filter's --help
// and getopt table are made from it, the other faces' messages spell
// options by it, and a test holds the manual page, README, Python's and
// npm's option names to it.
//
//   const OptionEntry* zone = FindOption("zone");
//   zone->faces & kInPython                         // taken as zone="keep"
//   Spelled("zone", "keep", Face::kJavaScript)      // "{zone: 'keep'}"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "messages.h"

namespace ambrelon::faces {

// The faces an option is taken by: the filter's command line, Python's
// keywords, the databases' option text, npm's calls and npm's stream of
// the filter, each a bit.
enum : std::uint8_t { kInFilter = 1, kInPython = 2, kInSql = 4, kInJavaScript = 8, kInStream = 16 };
inline constexpr std::uint8_t kEveryFace = kInFilter | kInPython | kInSql | kInJavaScript | kInStream;

struct OptionEntry {
  std::string_view name;      // Python's and the databases': "output_locale"
  std::uint8_t faces;         // of the bits above
  char flag;                  // the filter's short option, or 0
  std::string_view argument;  // the filter's name for its value ("TAG"); empty for a switch
  std::string_view help;      // the filter's help, wrapped where it is shown
  std::string_view js_name = {};  // npm's, where it is not the name in camelCase
};

// In the order --help lists them.
inline constexpr OptionEntry kOptionTable[] = {
    {"format", kInFilter | kInPython | kInJavaScript | kInStream, 'f', "ANSWER",
     "the format as typed at Ambrelon's prompt (default 3M): 1 HH, 2 HH:MM, 3 HH:MM:SS, 5 H, 6 H:MM, 7 H:MM:SS; "
     "with M for 24-hour output, else 12-hour with am/pm; or a pattern: '%H:%M', '%I:%M %p', or in LDML's "
     "letters 'HH:mm', 'h:mm a' (see below)"},
    {"separator", kEveryFace, 's', "C",
     "the character between the fields of a time (default :, or comma); a letter matches in either case; not a "
     "digit, a blank, a, p or t"},
    {"reading", kEveryFace, 0, "WHICH",
     "safe (the default) or program: read times by the Ambrelon program's own rule (see below)"},
    {"exact", kInFilter, 0, "", "the same as --reading=program"},
    {"fraction", kEveryFace, 0, "N",
     "write N digits (0 to 9) of a second's fraction after the seconds, cut, never rounded (default 0)"},
    {"zone", kEveryFace, 0, "WHAT",
     "a time with a zone (Z, +02, -05:30, UTC, UTC+2, EST, ET...) is unreadable (refuse, the default), or converted "
     "with its zone after it (keep) or without (drop), or with --date=iso moved to UTC, its date with it (utc)"},
    {"date", kEveryFace, 0, "WHAT",
     "a time after a date (2024-03-01 20:00, 3/1/2024 8:00 PM, 1-Mar-2024 8:00 pm) is unreadable (refuse, the "
     "default), or converted with the date before it as it came (keep), without it (drop), or read for its "
     "meaning and written as 2024-03-01 (iso); a date impossible in every order (2024-02-30) is refused"},
    {"date_order", kEveryFace, 0, "ORDER",
     "with --date=iso, the order of numeric dates: dmy (1/3/2024 is 1 March), mdy (3/1/2024) or ymd; without it "
     "only dates of a certain order are read (2024-03-01, 1 Mar 2024, and --locale's own order)"},
    {"year", kEveryFace, 0, "YYYY",
     "with --date=iso, the year of dates written without one (Jun 14 15:16:01), 1 to 9999"},
    {"compact", kEveryFace, 0, "", "read digits alone as a time: 8, 0830, 830p, 083000"},
    {"locale", kEveryFace, 0, "TAG",
     "read times as this locale writes them too: its patterns, digits and day periods (ko, zh-Hant-TW)"},
    {"output_locale", kEveryFace, 0, "TAG",
     "write times as this locale writes the format's clock and fields: 오후 8:05, 20.05, ٨:٠٥ م"},
    {"errors", kInPython | kInJavaScript, 0, "WORD",
     "what a text that is no time gives: none (coerce, the default), an error (raise) or itself (ignore)"},
    {"profile", kInFilter | kInStream, 0, "",
     "convert nothing: print the forms the times are written in, with counts, shares and first lines"},
    {"field", kInFilter | kInStream, 'k', "LIST",
     "convert only these fields of each record, numbered from 1 (2, 2,5, ranges as cut takes them: 2-4, 3-, -2) "
     "or, with --header, named (Start)",
     "fields"},
    {"name", kInFilter | kInStream, 0, "NAME",
     "with --header, convert the field named NAME, taken as it is (it may hold commas or be all digits); may be "
     "given more than once",
     "names"},
    {"delimiter", kInFilter | kInStream, 'd', "C",
     "the character between fields (default tab, or , with --csv), or blanks: fields split at runs of blanks and "
     "tabs, as awk splits them (not with --csv)"},
    {"csv", kInFilter | kInStream, 0, "",
     "records are CSV (RFC 4180): quoted fields may hold delimiters, doubled quotes and line breaks"},
    {"header", kInFilter | kInStream, 0, "", "the first record names the fields; it is copied"},
    {"keep", kInFilter | kInStream, 0, "", "leave an unreadable field as it was"},
    {"threads", kInFilter, 'j', "N",
     "convert a regular file on N threads, written in order as one thread writes it (default: one for each 8 MiB "
     "to read, up to every processor; pipes, terminals and --profile take one)"},
    {"list_locales", kInFilter, 0, "",
     "list the locales --locale and --output-locale take, a tag and its English name a line, and exit"},
    {"help", kInFilter, 0, "", "show this help and exit"},
    {"version", kInFilter, 0, "", "show the version and exit"},
};

// The option of this name, or null.
constexpr const OptionEntry* FindOption(std::string_view name) {
  for (const OptionEntry& entry : kOptionTable) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// The option's name as the face writes it: "--output-locale" on the
// command line, "output_locale" in Python and SQL, "outputLocale" in npm.
std::string SpelledName(const OptionEntry& entry, Face face);

// An option with its value as the face writes it: "--zone=keep",
// zone="keep", zone=keep, {zone: 'keep'}; a switch's value is "1".
std::string Spelled(std::string_view name, std::string_view value, Face face);

// The options of a face's option text, for a message: "reading,
// separator, ... and output_locale".
std::string OptionTextNames();

// The filter's list of options for --help: each with its flag and
// argument, its help wrapped within 79 columns.
std::string FilterOptionHelp();

}  // namespace ambrelon::faces

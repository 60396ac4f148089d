/*
 * Turns the command line into the settings and file list of a run, or into a printed text and an
 * exit status. A getopt_long table made from the shared option table drives one loop, where each
 * value returned is led back to its table entry and the entry's name decides what is set. Rules
 * that join several options wait until the loop is over, since options may come in any order.
 * Help, version, locale list and errors all leave through one function, so a caller must look at
 * exit_now before it uses the settings.
 */
#include "options.h"

#include <ambrelon/locale.h>
#include <ambrelon/version.h>
#include <getopt.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "diagnostics.h"
#include "option_table.h"
#include "output.h"

namespace ambrelon_convert {

namespace {

// Help is this text, then the option list made from the table, then kUsageTail. An option's own
// entry is therefore not edited in either constant.
constexpr std::string_view kUsageHead =
    "Usage: ambrelon-convert [OPTION]... [FILE]...\n"
    "Converts times of day, one per line or in chosen fields of each record,\n"
    "from the FILEs or standard input.\n"
    "\n";

// What follows the list of options, which the option table gives.
constexpr std::string_view kUsageTail =
    "\n"
    "An answer the program accepts keeps its meaning (2% is 2); any other with\n"
    "a % is a pattern of strftime's directives: %H %I (hours on the 24- and\n"
    "12-hour clock), %M %S, %-H %-I %-M %-S (no leading zero), %p (AM/PM), %P\n"
    "(am/pm), %f (6 digits of the fraction), %N (9), %3N (3, cut), %R (%H:%M),\n"
    "%T (%H:%M:%S), %z %:z %Z (the zone, with --zone=keep), %%; with\n"
    "--date=iso the date's %Y %m %d %F (%Y-%m-%d) %y %b %B %a %A %e %j %-m\n"
    "%-d. With a pattern, --fraction is refused: the pattern gives the\n"
    "digits. Option words may be in any case (--zone=KEEP).\n"
    "\n"
    "With no FILE, or when FILE is -, reads standard input. With -k every byte\n"
    "outside the converted fields is copied as it came, and a converted field\n"
    "keeps its quotes. Records end at LF or CR LF, and each keeps its own end;\n"
    "a last record without one gets none. A UTF-8 byte-order mark that opens a\n"
    "file is copied and belongs to no field. Header names match with the\n"
    "blanks around them ignored, and case counting. With -d ' ' or -d blanks,\n"
    "a field that is only am or pm (am, pm, a.m., p.m., pm., in any case, and\n"
    "with --locale its words) after a chosen field is read with it, and the\n"
    "converted time takes the place of both. A lone a or p there may be a\n"
    "word: a time before it with an hour of 1 to 12 is unreadable, any other\n"
    "is read alone, and the letter stays.\n"
    "\n"
    "Times are read safely unless --reading=program is given. The Ambrelon\n"
    "program itself always reads by its own rule, which never refuses a time it\n"
    "can guess:\n"
    "\n"
    "  input          safe (default)      --reading=program\n"
    "  \" 8:00 pm\"      20:00:00            00:00:00  (a leading blank starts am/pm)\n"
    "  8:00 P.M.      20:00:00            08:00:00  (an unknown am/pm is ignored)\n"
    "  8 XYZ          unreadable          08:00:00\n"
    "  12:30          12:30:00            00:30:00  (a 12 alone is midnight)\n"
    "  8              unreadable          08:00:00\n"
    "  empty line     empty line          00:00:00\n"
    "  8:00 PM with a no-break space\n"
    "                 20:00:00            unreadable\n"
    "  13:05 am       unreadable          13:05:00\n"
    "\n"
    "The safe reading also takes noon and midnight, fractions of a second\n"
    "(08:15:30.5, 08:15:30,25), 24:00 as the end of the day and ISO 8601's T\n"
    "(T08:30, T0830), and a time as any locale writes it with a colon, its\n"
    "day period before or after it and digits of any one system (오후 8:05,\n"
    "٨:٠٥ م, 8:05 in the evening). It refuses an empty field (PM, :30, 8::30,\n"
    "8:30:), an hour over 12 with am or pm, a zone unless --zone says\n"
    "otherwise, digits alone unless --compact is given (8 may be a day, 2000\n"
    "a year), and a locale's day period that is also an English word, a unit\n"
    "or a code (2nd, 8:05 to) unless --locale names the locale, and says why\n"
    "in each message.\n"
    "\n"
    "A line or field without a readable time is emptied, so that output stays\n"
    "aligned with input, and named in a message on standard error, as is a\n"
    "record without a chosen field (it is copied). A line longer than 1048576\n"
    "bytes gives an empty line; a record that long with -k is copied as it\n"
    "came. Either is reported. With -d ' ', the closing line also counts the\n"
    "chosen fields that were empty or refused as a bare number where blanks\n"
    "ran together (a day padded with a blank, Jul  1): see -d blanks.\n"
    "\n"
    "Exit status: 0 if all went well; 1 if some time was unreadable or some\n"
    "record had no chosen field; 2 if a file could not be read, a header did\n"
    "not name a chosen field, output could not be written or the command line\n"
    "was wrong.\n";

using ambrelon::faces::kOptionTable;
using ambrelon::faces::OptionEntry;

// An option without a short flag is told by its place in the table, past
// every character a short flag may be.
constexpr int kLongOnly = 256;

// getopt_long's table and short options, made from the option table once.
struct GetoptTable {
  // The entries of options point into these strings, so a copy of the table would still point into
  // the first one's names.
  std::vector<std::string> names;
  std::vector<option> options;
  // The leading colon makes getopt_long return ':' for a missing argument, apart from the '?' of
  // an unknown option.
  std::string short_options = ":";

  GetoptTable() {
    // Room for the whole table up front: a reallocation would move the strings and leave the
    // c_str() pointers already in options dangling.
    names.reserve(std::size(kOptionTable));
    for (std::size_t i = 0; i < std::size(kOptionTable); ++i) {
      const OptionEntry& entry = kOptionTable[i];
      if ((entry.faces & ambrelon::faces::kInFilter) == 0) continue;
      // getopt_long wants a long name without its two leading dashes.
      names.push_back(ambrelon::faces::SpelledName(entry, ambrelon::faces::Face::kFilter).substr(2));
      const int has_argument = entry.argument.empty() ? no_argument : required_argument;
      // The index is that of kOptionTable, not of options, which lacks the entries skipped above.
      // An entry at 3 without a flag gets 256 + 3 = 259, whatever was skipped before it.
      options.push_back({names.back().c_str(), has_argument, nullptr, entry.flag != 0 ? entry.flag : kLongOnly + int(i)});
      // A colon after the letter tells getopt that it takes an argument.
      if (entry.flag != 0) short_options.append(1, entry.flag).append(entry.argument.empty() ? "" : ":");
    }
    // getopt_long finds the end of its table by an entry of zeros.
    options.push_back({nullptr, 0, nullptr, 0});
  }
};

// The option table's entry getopt_long returned, or null.
const OptionEntry* EntryOf(int option) {
  // Undoes the sum made in GetoptTable: 259 is entry 3. The bound keeps a value past the table
  // from being used as an index.
  if (option >= kLongOnly && std::size_t(option - kLongOnly) < std::size(kOptionTable)) {
    return &kOptionTable[option - kLongOnly];
  }
  // Short flags are searched for, long-only entries being passed over by their zero flag. The '?'
  // of an unknown option ends here too, and the caller takes the null for an error.
  for (const OptionEntry& entry : kOptionTable) {
    if (entry.flag != 0 && entry.flag == option) return &entry;
  }
  return nullptr;
}

// A failed write of --help or --version is a failed run, as of any output.
CommandLine Exit(int status, std::string_view text) {
  CommandLine line;
  line.exit_now = true;
  line.status = status;
  // Only a status of 0 writes to standard output and can be turned into kTrouble. When an error
  // message itself cannot be written, the status already tells of failure and there is nowhere
  // else to report it.
  if (!WriteAll(status == 0 ? STDOUT_FILENO : STDERR_FILENO, text) && status == 0) {
    (void)WriteAll(STDERR_FILENO, std::string("ambrelon-convert: write error: ") + std::strerror(errno) + "\n");
    line.status = kTrouble;
  }
  return line;
}

// Each locale's BCP 47 tag and English name, a line each: "zh-Hant-TW\tChinese (Traditional, Taiwan)".
std::string LocaleList() {
  std::string list;
  for (std::size_t i = 0; i < ambrelon::Locale::Count(); ++i) {
    const ambrelon::Locale locale = ambrelon::Locale::At(i);
    std::string tag(locale.tag());
    // Tags come with underscores between their parts, where BCP 47 has hyphens.
    std::replace(tag.begin(), tag.end(), '_', '-');
    list.append(tag).append("\t").append(locale.english_name()).append("\n");
  }
  return list;
}

// The version macro must be a string literal, as it is joined to its neighbours at compile time.
constexpr std::string_view kVersion =
    "ambrelon-convert (Ambrelon) " AMBRELON_VERSION_STRING "\n"
    "Copyright (C) 2026 The Ambrelon developers.\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Callers return the result as it is, which ends the run with kTrouble. The message follows the
// program's name on its line, so it starts in lower case and has no line break.
CommandLine UsageError(std::string_view message) {
  std::string text = "ambrelon-convert: ";
  text.append(message).append("\nTry 'ambrelon-convert --help' for more information.\n");
  return Exit(kTrouble, text);
}

}  // namespace

// Options are applied in the order given, and the first error ends the parse. Help is an early
// return too: --help before a bad option prints the help, after it the error is reported.
CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine line;
  Settings& settings = line.settings;
  ambrelon::faces::Settings& conversion = settings.conversion;
  bool delimiter_given = false;
  bool field_options = false;  // options that mean something only with fields
  bool names = false;
  // getopt_long prints nothing of its own, so that each error is worded and written by UsageError.
  opterr = 0;
  optind = 0;  // getopt_long starts anew, as it must for each session of the WebAssembly build
  // The options every face takes, by their shared names and words.
  const auto set = [&](std::string_view name, std::string_view value) {
    return ambrelon::faces::SetOption(conversion, name, value, ambrelon::faces::Face::kFilter);
  };
  static const GetoptTable getopt_table;
  for (int option; (option = getopt_long(argc, argv, getopt_table.short_options.c_str(), getopt_table.options.data(),
                                         nullptr)) != -1;) {
    // The option lacking its argument is the last word taken, the one just before optind.
    if (option == ':') return UsageError("option " + Quoted(argv[optind - 1]) + " needs an argument");
    const OptionEntry* const entry = EntryOf(option);
    if (entry == nullptr) {
      // An unknown letter is left in optopt, while an unknown long name leaves 0 there and is
      // quoted as the whole word.
      return optopt != 0 ? UsageError(std::string("invalid option -- '") + char(optopt) + "'")
                         : UsageError("unrecognized option " + Quoted(argv[optind - 1]));
    }
    const std::string_view name = entry->name;
    std::string error;
    if (name == "help") {
      return Exit(0, std::string(kUsageHead) + ambrelon::faces::FilterOptionHelp() + std::string(kUsageTail));
    }
    if (name == "version") return Exit(0, kVersion);
    if (name == "list_locales") return Exit(0, LocaleList());
    if (name == "exact") {
      // Shorthand that goes through the same setter as the reading option itself.
      error = set("reading", "program");
    } else if ((entry->faces & ambrelon::faces::kInSql) != 0 || name == "format") {
      // The options every face takes, by their shared names and words.
      error = set(name, entry->argument.empty() ? "1" : optarg);
    } else if (name == "field") {
      // Choices are appended, so -k 2 -k 5 chooses both fields, as -k 2,5 does.
      error = ParseFieldList(optarg, settings.fields);
    } else if (name == "profile") {
      settings.profile = true;
    } else if (name == "name") {
      // The argument is one name, not a list: a comma or digits in it belong to the name. The
      // number 0 is what marks a choice as named.
      settings.fields.push_back(FieldChoice{optarg, 0});
      if (settings.fields.back().name.empty()) return UsageError("a field name cannot be empty");
    } else if (name == "delimiter") {
      // Assigned anew each time, so a later -d , undoes an earlier -d blanks.
      settings.syntax.blanks = strcasecmp(optarg, "blanks") == 0;
      // The length is in bytes: an empty argument is refused, and so is a character that UTF-8
      // writes in two or more.
      if (!settings.syntax.blanks && std::strlen(optarg) != 1) {
        return UsageError("the delimiter must be one character or blanks, not " + Quoted(optarg));
      }
      // With blanks the delimiter is still set to a space, which the format check at the end
      // relies on.
      settings.syntax.delimiter = settings.syntax.blanks ? ' ' : optarg[0];
      delimiter_given = field_options = true;
    } else if (name == "csv") {
      settings.syntax.csv = field_options = true;
    } else if (name == "header") {
      settings.header = field_options = true;
    } else if (name == "keep") {
      settings.keep = field_options = true;
    } else if (name == "threads") {
      const std::string_view count = optarg;
      // The tests run in this order so that stoi sees only one to four digits and can neither
      // throw nor overflow. "0000" gets that far and is refused as less than 1; "0012" is 12. A
      // count of 0 must not pass, since ThreadsFor takes it to mean a choice by file size.
      if (count.empty() || count.size() > 4 || count.find_first_not_of("0123456789") != std::string_view::npos ||
          std::stoi(std::string(count)) < 1) {
        return UsageError("invalid thread count " + Quoted(count) + "; threads are 1 to 9999");
      }
      settings.threads = unsigned(std::stoi(std::string(count)));
    }
    // Shared options and field lists give their errors as text, and empty means accepted.
    if (!error.empty()) return UsageError(error);
  }
  // Asked only now because -k may come after the options that need it.
  if (field_options && settings.fields.empty()) {
    return UsageError("--delimiter, --csv, --header and --keep work on fields: name them with -k");
  }
  if (settings.syntax.csv && settings.syntax.blanks) {
    return UsageError("--csv splits fields at one delimiter, not at runs of blanks (-d blanks)");
  }
  // The comma is filled in after the loop so that --csv does not override a -d given before or
  // after it.
  if (settings.syntax.csv && !delimiter_given) settings.syntax.delimiter = ',';
  if (settings.syntax.csv && (settings.syntax.delimiter == '"' || settings.syntax.delimiter == '\n')) {
    return UsageError("a CSV delimiter cannot be a quote or a line break");
  }
  if (settings.syntax.delimiter == '\n' || settings.syntax.delimiter == '\r') {
    return UsageError("the delimiter cannot be a line end");
  }
  // A name has no number until a header is read, so one named choice is enough to need --header.
  for (const FieldChoice& field : settings.fields) names = names || field.number == 0;
  if (names && !settings.header) {
    return UsageError("fields are named by a header: name them with --header, or number them");
  }
  // Runs after the loop, when the shared options are all in; like the setter, it returns an error
  // or an empty string.
  if (const std::string error = ambrelon::faces::Finish(conversion, ambrelon::faces::Use::kText,
                                                        ambrelon::faces::Face::kFilter);
      !error.empty()) {
    return UsageError(error);
  }
  // What a pattern writes stays one line, and one field where fields are
  // split without quotes.
  if (const ambrelon::TimePattern* pattern = conversion.format.pattern()) {
    // The pattern's own text is searched. Without fields only line ends matter. With -d : the
    // pattern %H:%M is refused, as its colon would split the field, but with --csv as well only a
    // quote is. With -d blanks a space is caught as the delimiter and a tab by the last test,
    // since either would part the field.
    const std::string_view text = pattern->text();
    const bool fields = !settings.fields.empty();
    if (text.find_first_of("\r\n") != std::string_view::npos ||
        (fields && settings.syntax.csv && text.find('"') != std::string_view::npos) ||
        (fields && !settings.syntax.csv && text.find(settings.syntax.delimiter) != std::string_view::npos) ||
        (fields && settings.syntax.blanks && text.find('\t') != std::string_view::npos)) {
      return UsageError("format " + Quoted(text) + " writes a line end, a quote or the delimiter into the field");
    }
  }
  // getopt_long has moved the operands behind the options by now, so files may stand between
  // options on the command line. The pointers are argv's own, not copies.
  for (int i = optind; i < argc; ++i) line.files.push_back(argv[i]);
  // ConvertFiles reads standard input for "-", so no files and a lone dash take the same path.
  if (line.files.empty()) line.files.push_back("-");
  return line;
}

}  // namespace ambrelon_convert

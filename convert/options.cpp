#include "options.h"

#include <ambrelon/answer.h>
#include <ambrelon/version.h>
#include <getopt.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

#include "diagnostics.h"
#include "output.h"

namespace ambrelon_convert {

namespace {

using ambrelon::FormatFromAnswer;
using ambrelon::Reading;

constexpr std::string_view kUsage =
    "Usage: ambrelon-convert [OPTION]... [FILE]...\n"
    "Converts times of day, one per line or in chosen fields of each record,\n"
    "from the FILEs or standard input.\n"
    "\n"
    "  -f, --format=ANSWER    the format as typed at Ambrelon's prompt (default 3M):\n"
    "                           1 HH, 2 HH:MM, 3 HH:MM:SS, 5 H, 6 H:MM, 7 H:MM:SS;\n"
    "                           with M for 24-hour output, else 12-hour with am/pm\n"
    "  -s, --separator=C      the character between the fields of a time (default :)\n"
    "      --reading=WHICH    safe (the default) or program: read times by the\n"
    "                           Ambrelon program's own rule (see below)\n"
    "      --exact            the same as --reading=program\n"
    "      --fraction=N       write N digits (0 to 9) of a second's fraction after\n"
    "                           the seconds, cut, never rounded (default 0)\n"
    "      --zone=WHAT        a time with a zone (Z, +02, -05:30, UTC, EST...) is\n"
    "                           unreadable (refuse, the default), or converted\n"
    "                           with its zone after it (keep) or without (drop)\n"
    "      --compact          read digits alone as a time: 0830, 830p, 083000\n"
    "      --profile          convert nothing: print the forms the times are\n"
    "                           written in, with counts, shares and first lines\n"
    "  -k, --field=LIST       convert only these fields of each record, numbered\n"
    "                           from 1 (2 or 2,5) or, with --header, named (Start)\n"
    "      --name=NAME        with --header, convert the field named NAME, taken\n"
    "                           as it is (it may hold commas or be all digits);\n"
    "                           may be given more than once\n"
    "  -d, --delimiter=C      the character between fields (default tab, or ,\n"
    "                           with --csv)\n"
    "      --csv              records are CSV (RFC 4180): quoted fields may hold\n"
    "                           delimiters, doubled quotes and line breaks\n"
    "      --header           the first record names the fields; it is copied\n"
    "      --keep             leave an unreadable field as it was\n"
    "      --help             show this help and exit\n"
    "      --version          show the version and exit\n"
    "\n"
    "With no FILE, or when FILE is -, reads standard input. With -k every byte\n"
    "outside the converted fields is copied as it came, and a converted field\n"
    "keeps its quotes. Records end at LF or CR LF, and each keeps its own end;\n"
    "a last record without one gets none. A UTF-8 byte-order mark that opens a\n"
    "file is copied and belongs to no field. Header names match with the\n"
    "blanks around them ignored, and case counting. With -d ' ', a field that\n"
    "is only am or pm (a, p, a.m., p.m.) after a chosen field is read with it,\n"
    "and the converted time takes the place of both.\n"
    "\n"
    "Times are read safely unless --reading=program is given. The Ambrelon\n"
    "program itself always reads by its own rule, which never refuses a time it\n"
    "can guess:\n"
    "\n"
    "  input          safe (default)      --reading=program\n"
    "  \" 8:00 pm\"      20:00:00            00:00:00  (a leading blank starts the am/pm)\n"
    "  8:00 P.M.      20:00:00            08:00:00  (an unknown am/pm is ignored)\n"
    "  8 XYZ          unreadable          08:00:00\n"
    "  12:30          12:30:00            00:30:00  (a bare 12 is midnight)\n"
    "  empty line     empty line          00:00:00\n"
    "  8:00 PM with a no-break space\n"
    "                 20:00:00            unreadable\n"
    "  13:05 am       unreadable          13:05:00\n"
    "\n"
    "The safe reading also takes noon and midnight, fractions of a second\n"
    "(08:15:30.5, 08:15:30,25), 24:00 as the end of the day and ISO 8601's T\n"
    "(T08:30, T0830). It refuses a time with no digit before its first\n"
    "separator (PM, :30), an hour over 12 with am or pm, a zone unless\n"
    "--zone says otherwise, and digits alone unless --compact is given (2000\n"
    "may be a year).\n"
    "\n"
    "A line or field without a readable time is emptied, so that output stays\n"
    "aligned with input, and named in a message on standard error, as is a\n"
    "record without a chosen field (it is copied). A line longer than 1048576\n"
    "bytes gives an empty line; a record that long with -k is copied as it\n"
    "came. Either is reported.\n"
    "\n"
    "Exit status: 0 if all went well; 1 if some time was unreadable or some\n"
    "record had no chosen field; 2 if a file could not be read, a header did\n"
    "not name a chosen field, output could not be written or the command line\n"
    "was wrong.\n";

enum LongOnly {
  kExactOption = 256,
  kReadingOption,
  kFractionOption,
  kZoneOption,
  kCompactOption,
  kProfileOption,
  kNameOption,
  kCsvOption,
  kHeaderOption,
  kKeepOption,
  kHelpOption,
  kVersionOption
};

constexpr option kOptions[] = {
    {"format", required_argument, nullptr, 'f'},
    {"separator", required_argument, nullptr, 's'},
    {"reading", required_argument, nullptr, kReadingOption},
    {"exact", no_argument, nullptr, kExactOption},
    {"fraction", required_argument, nullptr, kFractionOption},
    {"zone", required_argument, nullptr, kZoneOption},
    {"compact", no_argument, nullptr, kCompactOption},
    {"profile", no_argument, nullptr, kProfileOption},
    {"field", required_argument, nullptr, 'k'},
    {"name", required_argument, nullptr, kNameOption},
    {"delimiter", required_argument, nullptr, 'd'},
    {"csv", no_argument, nullptr, kCsvOption},
    {"header", no_argument, nullptr, kHeaderOption},
    {"keep", no_argument, nullptr, kKeepOption},
    {"help", no_argument, nullptr, kHelpOption},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
};

CommandLine Exit(int status, std::string_view text) {
  CommandLine line;
  line.exit_now = true;
  line.status = status;
  (void)WriteAll(status == 0 ? STDOUT_FILENO : STDERR_FILENO, text);
  return line;
}

CommandLine UsageError(std::string_view message) {
  std::string text = "ambrelon-convert: ";
  text.append(message).append("\nTry 'ambrelon-convert --help' for more information.\n");
  return Exit(kTrouble, text);
}

// "2,5" or "Start,End": fields by number from 1 or by name; an error
// message, or empty.
std::string ParseFieldList(std::string_view list, std::vector<FieldChoice>& fields) {
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view item = TrimBlanks(list.substr(start, comma - start));
    const bool number = !item.empty() && item.find_first_not_of("0123456789") == std::string_view::npos;
    if (item.empty() || (number && (item.size() > 6 || item.find_first_not_of('0') == std::string_view::npos))) {
      return "invalid field " + Shown(item) + " in " + Shown(list) + "; fields are numbered from 1";
    }
    fields.push_back(number ? FieldChoice{{}, std::size_t(std::stoul(std::string(item)))}
                            : FieldChoice{std::string(item), 0});
    start = comma + 1;
  }
  return {};
}

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine line;
  Settings& settings = line.settings;
  std::string_view answer = "3M";
  bool delimiter_given = false;
  bool field_options = false;  // options that mean something only with fields
  bool names = false;
  int fraction = 0;
  opterr = 0;
  for (int option; (option = getopt_long(argc, argv, ":f:s:k:d:", kOptions, nullptr)) != -1;) {
    switch (option) {
      case 'f':
        answer = optarg;
        break;
      case 's':
        settings.separator = optarg;
        if (settings.separator.size() != 1) {
          return UsageError("the separator must be one character, not " + Shown(settings.separator));
        }
        break;
      case kExactOption:
        settings.reading = Reading::kProgram;
        break;
      case kReadingOption:
        if (std::strcmp(optarg, "safe") == 0) {
          settings.reading = Reading::kSafe;
        } else if (std::strcmp(optarg, "program") == 0) {
          settings.reading = Reading::kProgram;
        } else {
          return UsageError("--reading takes safe or program, not " + Shown(optarg));
        }
        break;
      case 'k':
        if (const std::string error = ParseFieldList(optarg, settings.fields); !error.empty()) {
          return UsageError(error);
        }
        break;
      case kFractionOption:
        if (std::strlen(optarg) != 1 || optarg[0] < '0' || optarg[0] > '9') {
          return UsageError("--fraction takes 0 to 9 digits, not " + Shown(optarg));
        }
        fraction = optarg[0] - '0';
        break;
      case kZoneOption:
        if (std::strcmp(optarg, "refuse") == 0) {
          settings.zones = ambrelon::ZonePolicy::kRefuse;
        } else if (std::strcmp(optarg, "keep") == 0) {
          settings.zones = ambrelon::ZonePolicy::kKeep;
        } else if (std::strcmp(optarg, "drop") == 0) {
          settings.zones = ambrelon::ZonePolicy::kDrop;
        } else {
          return UsageError("--zone takes refuse, keep or drop, not " + Shown(optarg));
        }
        break;
      case kCompactOption:
        settings.compact = true;
        break;
      case kProfileOption:
        settings.profile = true;
        break;
      case kNameOption:
        settings.fields.push_back(FieldChoice{optarg, 0});
        if (settings.fields.back().name.empty()) return UsageError("a field name cannot be empty");
        break;
      case 'd':
        if (std::strlen(optarg) != 1) return UsageError("the delimiter must be one character, not " + Shown(optarg));
        settings.syntax.delimiter = optarg[0];
        delimiter_given = field_options = true;
        break;
      case kCsvOption:
        settings.syntax.csv = field_options = true;
        break;
      case kHeaderOption:
        settings.header = field_options = true;
        break;
      case kKeepOption:
        settings.keep = field_options = true;
        break;
      case kHelpOption:
        return Exit(0, kUsage);
      case kVersionOption:
        return Exit(0, "ambrelon-convert " AMBRELON_VERSION_STRING "\n");
      case ':':
        return UsageError("option " + Shown(argv[optind - 1]) + " needs an argument");
      default:
        return optopt != 0 ? UsageError(std::string("invalid option -- '") + char(optopt) + "'")
                           : UsageError("unrecognized option " + Shown(argv[optind - 1]));
    }
  }
  if (field_options && settings.fields.empty()) {
    return UsageError("--delimiter, --csv, --header and --keep work on fields: name them with -k");
  }
  if (settings.syntax.csv && !delimiter_given) settings.syntax.delimiter = ',';
  if (settings.syntax.csv && (settings.syntax.delimiter == '"' || settings.syntax.delimiter == '\n')) {
    return UsageError("a CSV delimiter cannot be a quote or a line break");
  }
  if (settings.syntax.delimiter == '\n' || settings.syntax.delimiter == '\r') {
    return UsageError("the delimiter cannot be a line end");
  }
  for (const FieldChoice& field : settings.fields) names = names || field.number == 0;
  if (names && !settings.header) {
    return UsageError("fields are named by a header: name them with --header, or number them");
  }

  const std::optional<ambrelon::TimeFormat> format = FormatFromAnswer(answer);
  if (!format) {
    return UsageError("format " + Shown(answer) + " writes no field; use 1, 2, 3, 5, 6 or 7, with M for 24-hour");
  }
  settings.format = *format;
  settings.format.fraction = fraction;
  for (int i = optind; i < argc; ++i) line.files.push_back(argv[i]);
  if (line.files.empty()) line.files.push_back("-");
  return line;
}

}  // namespace ambrelon_convert

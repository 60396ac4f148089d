// The library inside SQLite: a loadable extension with deterministic,
// innocuous functions, so they serve in indexes, generated columns and
// CHECK constraints.
//
//   sqlite> .load build/native/sqlite/ambrelon
//   sqlite> select ambrelon_convert('8:00 pm', '3M');          -- 20:00:00
//   sqlite> select ambrelon_convert('20:00Z', '7', 'zone=keep'); -- 8:00:00 pm Z
//   sqlite> select ambrelon_time('8:15:30.5 pm');               -- 20:15:30.5
//   sqlite> select ambrelon_seconds('8:00 pm');                 -- 72000.0
#include <sqlite3ext.h>

#include <ambrelon/answer.h>
#include <ambrelon/convert.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

SQLITE_EXTENSION_INIT1

namespace {

using namespace ambrelon;

// What the options text asks for: "zone=keep,fraction=3,reading=program",
// in any order, with "separator=.", "compact=1"; empty for the defaults.
struct Settings {
  TimeFormat format;
  std::string separator = ":";
  ReadOptions read;
};

// An error message, or empty when the text was understood.
std::string ReadOptionsText(std::string_view text, Settings& settings) {
  int fraction = 0;
  while (!text.empty()) {
    const std::size_t comma = std::min(text.find(','), text.size());
    const std::string_view item = text.substr(0, comma);
    text.remove_prefix(std::min(comma + 1, text.size()));
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos) return "option \"" + std::string(item) + "\" has no value (name=value)";
    const std::string_view name = item.substr(0, equals), value = item.substr(equals + 1);
    if (name == "reading" && (value == "safe" || value == "program")) {
      settings.read.reading = value == "safe" ? Reading::kSafe : Reading::kProgram;
    } else if (name == "zone" && (value == "refuse" || value == "keep" || value == "drop")) {
      settings.read.zones = value == "keep" ? ZonePolicy::kKeep : value == "drop" ? ZonePolicy::kDrop : ZonePolicy::kRefuse;
    } else if (name == "fraction" && value.size() == 1 && value[0] >= '0' && value[0] <= '9') {
      fraction = value[0] - '0';
    } else if (name == "compact" && (value == "0" || value == "1")) {
      settings.read.compact = value == "1";
    } else if (name == "separator" && value.size() == 1) {
      settings.separator = std::string(value);
    } else {
      return "option \"" + std::string(item) +
             "\" is not one of reading=safe|program, zone=refuse|keep|drop, fraction=0..9, compact=0|1, separator=C";
    }
  }
  settings.format.fraction = fraction;
  return {};
}

std::string_view TextOf(sqlite3_value* value) {
  const unsigned char* text = sqlite3_value_text(value);
  return std::string_view(reinterpret_cast<const char*>(text), std::size_t(sqlite3_value_bytes(value)));
}

// The time argument: false, with the result set, when there is no text to
// read (NULL gives NULL; anything but text is an error).
bool TimeArgument(sqlite3_context* context, sqlite3_value* value, const char* function, std::string_view& text) {
  const int type = sqlite3_value_type(value);
  if (type == SQLITE_NULL) {
    sqlite3_result_null(context);
    return false;
  }
  if (type != SQLITE_TEXT) {
    const std::string message = std::string(function) + ": the time must be text";
    sqlite3_result_error(context, message.c_str(), -1);
    return false;
  }
  text = TextOf(value);
  return true;
}

// The format and options of a call. A statement passes the same ones row
// after row, so the last ones read on this thread are kept.
const Settings* SettingsOf(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[1]) != SQLITE_TEXT || (argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_TEXT)) {
    sqlite3_result_error(context, "ambrelon_convert: the format and the options must be text", -1);
    return nullptr;
  }
  struct Last {
    std::string answer, options;
    Settings settings;
    bool valid = false;
  };
  static thread_local Last last;
  const std::string_view answer = TextOf(argv[1]);
  const std::string_view options = argc > 2 ? TextOf(argv[2]) : std::string_view();
  if (last.valid && answer == last.answer && options == last.options) return &last.settings;

  last.valid = false;
  last.answer = answer;
  last.options = options;
  last.settings = Settings();
  const std::optional<TimeFormat> format = FormatFromAnswer(answer);
  if (!format) {
    const std::string message = "ambrelon_convert: format \"" + std::string(answer) +
                                "\" writes no field; use 1, 2, 3, 5, 6 or 7, with M for 24-hour";
    sqlite3_result_error(context, message.c_str(), -1);
    return nullptr;
  }
  last.settings.format = *format;
  const std::string error = ReadOptionsText(options, last.settings);
  if (!error.empty()) {
    sqlite3_result_error(context, ("ambrelon_convert: " + error).c_str(), -1);
    return nullptr;
  }
  last.settings.read.separator = last.settings.separator;
  last.valid = true;
  return &last.settings;
}

void ConvertFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  std::string_view text;
  if (!TimeArgument(context, argv[0], "ambrelon_convert", text)) return;
  const Settings* settings = SettingsOf(context, argc, argv);
  if (settings == nullptr) return;
  const Conversion converted = ConvertTime(text, settings->format, settings->read);
  if (!converted) {
    sqlite3_result_null(context);
    return;
  }
  sqlite3_result_text(context, converted.text.data(), int(converted.text.size()), SQLITE_TRANSIENT);
}

// HH:MM:SS, with the fraction's digits when there is one, as SQLite's own
// date and time functions read it.
void TimeFunction(sqlite3_context* context, int, sqlite3_value** argv) {
  std::string_view text;
  if (!TimeArgument(context, argv[0], "ambrelon_time", text)) return;
  const std::optional<TimeOfDay> time = ParseTime(text);
  if (!time) {
    sqlite3_result_null(context);
    return;
  }
  TimeText rendered = FormatTime(*time, TimeFormat{Clock::k24Hour, Fields::kHourMinuteSecond, false, 9});
  std::string_view view = rendered.view();
  if (time->nanosecond() == 0) {
    view = view.substr(0, 8);
  } else {
    while (view.back() == '0') view.remove_suffix(1);
  }
  sqlite3_result_text(context, view.data(), int(view.size()), SQLITE_TRANSIENT);
}

void SecondsFunction(sqlite3_context* context, int, sqlite3_value** argv) {
  std::string_view text;
  if (!TimeArgument(context, argv[0], "ambrelon_seconds", text)) return;
  const std::optional<TimeOfDay> time = ParseTime(text);
  if (!time) {
    sqlite3_result_null(context);
    return;
  }
  sqlite3_result_double(context, double(time->ToDuration().count()) / 1e9);
}

}  // namespace

extern "C" int sqlite3_ambrelon_init(sqlite3* db, char**, const sqlite3_api_routines* api) {
  SQLITE_EXTENSION_INIT2(api);
  constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  int rc = SQLITE_OK;
  for (int argc : {2, 3}) {
    if (rc == SQLITE_OK) {
      rc = sqlite3_create_function(db, "ambrelon_convert", argc, kFlags, nullptr, ConvertFunction, nullptr, nullptr);
    }
  }
  if (rc == SQLITE_OK) rc = sqlite3_create_function(db, "ambrelon_time", 1, kFlags, nullptr, TimeFunction, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_create_function(db, "ambrelon_seconds", 1, kFlags, nullptr, SecondsFunction, nullptr, nullptr);
  }
  return rc;
}

// The library inside SQLite: a loadable extension with deterministic,
// innocuous functions, so they serve in indexes, generated columns and
// CHECK constraints.
//
//   sqlite> .load build/native/sqlite/ambrelon
//   sqlite> select ambrelon_convert('8:00 pm', '3M');             -- 20:00:00
//   sqlite> select ambrelon_convert('20:00Z', '%H:%M %Z', 'zone=keep'); -- 20:00 UTC
//   sqlite> select ambrelon_time('8:15:30.5 pm');                  -- 20:15:30.5
//   sqlite> select ambrelon_seconds('8:00 pm');                    -- 72000.0
//   sqlite> select ambrelon_why('8 XYZ');                          -- a word it does not know: "XYZ"
#include <sqlite3ext.h>

#include <ambrelon/convert.h>

#include <optional>
#include <string>
#include <string_view>

#include "option_text.h"

SQLITE_EXTENSION_INIT1

namespace {

using namespace ambrelon;
using faces::Use;

std::string_view TextOf(sqlite3_value* value) {
  const unsigned char* text = sqlite3_value_text(value);
  return std::string_view(reinterpret_cast<const char*>(text), std::size_t(sqlite3_value_bytes(value)));
}

// What each function is, for its options and messages.
struct Function {
  const char* name;
  Use use;
  bool has_format;   // its second argument is the format
  std::size_t slot;  // where its last settings are kept
};
constexpr Function kConvert{"ambrelon_convert", Use::kText, true, 0};
constexpr Function kTime{"ambrelon_time", Use::kValue, false, 1};
constexpr Function kSeconds{"ambrelon_seconds", Use::kValue, false, 2};
constexpr Function kWhy{"ambrelon_why", Use::kZoned, false, 3};

// The format and options of a call, or nullptr with the result set (NULL
// for a NULL argument, else the error). A statement passes the same ones
// row after row, so the last ones read on this thread for each function
// are kept.
const faces::Settings* SettingsOf(sqlite3_context* context, const Function& function, int argc,
                                  sqlite3_value** argv) {
  for (int i = 1; i < argc; ++i) {
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
      sqlite3_result_null(context);
      return nullptr;
    }
  }
  const int options_at = function.has_format ? 2 : 1;
  const std::string_view answer = function.has_format ? TextOf(argv[1]) : std::string_view();
  const std::string_view options = argc > options_at ? TextOf(argv[options_at]) : std::string_view();
  struct Last {
    std::string answer, options;
    faces::Settings settings;
    bool valid = false;
  };
  static thread_local Last last[4];
  Last& kept = last[function.slot];
  if (kept.valid && answer == kept.answer && options == kept.options) return &kept.settings;

  kept.valid = false;
  kept.answer = answer;
  kept.options = options;
  kept.settings = faces::Settings();
  std::string error;
  if (function.has_format) error = faces::SetOption(kept.settings, "format", answer, faces::Face::kSql);
  if (error.empty()) error = faces::ReadOptionText(options, function.use, kept.settings);
  if (error.empty()) error = faces::Finish(kept.settings, function.use, faces::Face::kSql);
  if (!error.empty()) {
    const std::string message = std::string(function.name) + ": " + error;
    sqlite3_result_error(context, message.data(), int(message.size()));
    return nullptr;
  }
  kept.valid = true;
  return &kept.settings;
}

// The time argument read: no time, with why, for anything but text (a
// TIME column keeps '0830' as the number 830, which is no time of day).
TimeReading ReadArgument(sqlite3_value* value, const ReadOptions& options, std::string_view& text) {
  TimeReading reading;
  if (sqlite3_value_type(value) != SQLITE_TEXT) {
    reading.why = Unreadable::kNotText;
    return reading;
  }
  text = TextOf(value);
  if (text.size() > faces::kLongestText) {
    reading.why = Unreadable::kTooLong;
    return reading;
  }
  return ReadTime(text, options);
}

void ConvertFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
  const faces::Settings* settings = SettingsOf(context, kConvert, argc, argv);
  if (settings == nullptr) return;
  if (sqlite3_value_type(argv[0]) != SQLITE_TEXT || sqlite3_value_bytes(argv[0]) > int(faces::kLongestText)) {
    return sqlite3_result_null(context);
  }
  const Conversion converted = settings->format.Convert(TextOf(argv[0]), settings->Read());
  if (!converted) return sqlite3_result_null(context);
  sqlite3_result_text(context, converted.text.data(), int(converted.text.size()), SQLITE_TRANSIENT);
}

// HH:MM:SS, with the fraction's digits when there is one, as SQLite's own
// date and time functions read it.
void TimeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
  const faces::Settings* settings = SettingsOf(context, kTime, argc, argv);
  if (settings == nullptr) return;
  std::string_view text;
  const std::optional<TimeOfDay> time = ReadArgument(argv[0], settings->Read(), text).time;
  if (!time) return sqlite3_result_null(context);
  TimeText rendered = FormatTime(*time, TimeFormat{Clock::k24Hour, Fields::kHourMinuteSecond, false, 9});
  std::string_view view = rendered.view();
  if (time->nanosecond() == 0) {
    view = view.substr(0, 8);
  } else {
    while (view.back() == '0') view.remove_suffix(1);
  }
  sqlite3_result_text(context, view.data(), int(view.size()), SQLITE_TRANSIENT);
}

void SecondsFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
  const faces::Settings* settings = SettingsOf(context, kSeconds, argc, argv);
  if (settings == nullptr) return;
  std::string_view text;
  const std::optional<TimeOfDay> time = ReadArgument(argv[0], settings->Read(), text).time;
  if (!time) return sqlite3_result_null(context);
  sqlite3_result_double(context, double(time->ToDuration().count()) / 1e9);
}

// Why a value is no time, or NULL when it is one or is missing.
void WhyFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
  const faces::Settings* settings = SettingsOf(context, kWhy, argc, argv);
  if (settings == nullptr) return;
  std::string_view text;
  const TimeReading reading = ReadArgument(argv[0], settings->Read(), text);
  if (reading.time || reading.blank) return sqlite3_result_null(context);
  std::string why = faces::Reason(text, settings->Read(), reading.why, faces::Face::kSql);
  if (reading.why == Unreadable::kNotText) why += ": declare the column TEXT";
  sqlite3_result_text(context, why.data(), int(why.size()), SQLITE_TRANSIENT);
}

}  // namespace

extern "C" int sqlite3_ambrelon_init(sqlite3* db, char**, const sqlite3_api_routines* api) {
  SQLITE_EXTENSION_INIT2(api);
  constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  struct Entry {
    const char* name;
    int argc;
    void (*call)(sqlite3_context*, int, sqlite3_value**);
  };
  constexpr Entry kEntries[] = {
      {"ambrelon_convert", 2, ConvertFunction}, {"ambrelon_convert", 3, ConvertFunction},
      {"ambrelon_time", 1, TimeFunction},       {"ambrelon_time", 2, TimeFunction},
      {"ambrelon_seconds", 1, SecondsFunction}, {"ambrelon_seconds", 2, SecondsFunction},
      {"ambrelon_why", 1, WhyFunction},         {"ambrelon_why", 2, WhyFunction},
  };
  for (const Entry& entry : kEntries) {
    const int rc = sqlite3_create_function(db, entry.name, entry.argc, kFlags, nullptr, entry.call, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

/*
 * Checks a format and option text once, then reads or converts many texts by the result, behind
 * functions that C can call. ambrelon_pg_prepare settles the settings and its flags; the reading
 * functions take the call as const, so one call serves row after row until ambrelon_pg_release.
 * The two readers answer 1, 0 or -1 and write why only with -1, while ambrelon_pg_convert answers
 * a length or -1 and gives no reason.
 */
#include "shim.h"

#include <ambrelon/convert.h>
#include <ambrelon/date.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "option_text.h"

using namespace ambrelon;

struct AmbrelonPgCall {
  faces::Settings settings;
  faces::Use use;
  bool gives_offset = false;   // timetz and timestamptz, which hold a zone as its offset
  bool gives_instant = false;  // timestamptz: the instant in UTC, which needs a zone
};

namespace {

// PostgreSQL's timestamps count from 2000-01-01.
constexpr std::chrono::sys_days kPostgresEpoch = std::chrono::sys_days(std::chrono::year(2000) / 1 / 1);

// ambrelon_pg_convert copies its result into out without checking the room, so this bound has to
// hold at compile time.
static_assert(TimeText::kCapacity <= AMBRELON_PG_TEXT_ROOM);

// Cuts at 511 bytes to leave room for the NUL, which the callers need because they take the
// message's length with strlen.
void Copy(std::string_view text, char out[AMBRELON_PG_MESSAGE_ROOM]) {
  const std::size_t kept = std::min(text.size(), std::size_t(AMBRELON_PG_MESSAGE_ROOM - 1));
  std::memcpy(out, text.data(), kept);
  out[kept] = '\0';
}

// Why a text is no time, in words; in fewer where memory is short.
void CopyReason(const AmbrelonPgCall* call, std::string_view text, Unreadable why,
                char out[AMBRELON_PG_MESSAGE_ROOM]) noexcept {
  // Reason builds its words from the text and may need memory. The function is noexcept, so an
  // exception other than bad_alloc would end the process here.
  try {
    Copy(faces::Reason(text, call->settings.Read(), why, faces::Face::kSql), out);
  } catch (const std::bad_alloc&) {
    Copy(Describe(why), out);
  }
}

// Four uses share kZoned; what sets them apart is decided in ambrelon_pg_prepare from the
// AmbrelonPgUse itself.
faces::Use UseOf(AmbrelonPgUse use) {
  switch (use) {
    case AMBRELON_PG_TEXT:
      return faces::Use::kText;
    case AMBRELON_PG_VALUE:
      return faces::Use::kValue;
    case AMBRELON_PG_ZONED:
    case AMBRELON_PG_REASON:
    case AMBRELON_PG_TIMESTAMP:
    case AMBRELON_PG_TIMESTAMPTZ:
      break;
  }
  return faces::Use::kZoned;
}

}  // namespace

extern "C" AmbrelonPgCall* ambrelon_pg_prepare(AmbrelonPgUse use, const char* format, size_t format_size,
                                               const char* options, size_t options_size,
                                               char error[AMBRELON_PG_MESSAGE_ROOM]) {
  try {
    // Held by a unique_ptr so that the early returns and a bad_alloc free it; only success hands
    // it to the caller.
    auto call = std::make_unique<AmbrelonPgCall>();
    call->use = UseOf(use);
    std::string message;
    const bool dated = use == AMBRELON_PG_TIMESTAMP || use == AMBRELON_PG_TIMESTAMPTZ;
    // A timestamp's date is read for its meaning, so date_order and year apply.
    if (dated) call->settings.dates = DatePolicy::kIso;
    if (format != nullptr) {
      message = faces::SetOption(call->settings, "format", std::string_view(format, format_size), faces::Face::kSql);
    }
    // Each step runs only while message is empty, so the first error is the one reported.
    if (message.empty()) message = faces::ReadOptionText(std::string_view(options, options_size), call->use, call->settings);
    // The date policy was set before the options were read, so any other value here came from the
    // option text.
    if (message.empty() && dated && call->settings.dates != DatePolicy::kIso) {
      message = "a timestamp's date is read for its meaning: date=iso, the only date it takes";
    }
    if (message.empty() && use == AMBRELON_PG_TIMESTAMP && call->settings.zones == ZonePolicy::kKeep) {
      message = "zone=keep needs a function that keeps the zone: ambrelon_timestamptz";
    }
    if (message.empty()) message = faces::Finish(call->settings, call->use, faces::Face::kSql);
    // The functions that give a time with its zone keep it; zone=utc keeps
    // the same instant.
    if (use == AMBRELON_PG_ZONED || (use == AMBRELON_PG_TIMESTAMPTZ && call->settings.zones != ZonePolicy::kUtc)) {
      call->settings.zones = ZonePolicy::kKeep;
    }
    call->gives_offset = use == AMBRELON_PG_ZONED || use == AMBRELON_PG_TIMESTAMPTZ;
    call->gives_instant = use == AMBRELON_PG_TIMESTAMPTZ;
    if (!message.empty()) {
      Copy(message, error);
      return nullptr;
    }
    return call.release();
  } catch (const std::bad_alloc&) {
    Copy("out of memory", error);
    return nullptr;
  }
}

// A null call is allowed, as delete ignores it: CallOf releases its cached call before it has
// prepared a first one.
extern "C" void ambrelon_pg_release(AmbrelonPgCall* call) { delete call; }

// The text in out has no NUL; the caller must use the length returned. A text that is too long
// gives -1 like one that cannot be converted.
extern "C" int ambrelon_pg_convert(const AmbrelonPgCall* call, const char* text, size_t size,
                                   char out[AMBRELON_PG_TEXT_ROOM]) {
  if (size > faces::kLongestText) return -1;
  const Conversion converted = call->settings.format.Convert(std::string_view(text, size), call->settings.Read());
  if (!converted) return -1;
  std::memcpy(out, converted.text.data(), converted.text.size());
  return int(converted.text.size());
}

extern "C" int ambrelon_pg_read(const AmbrelonPgCall* call, const char* text, size_t size, AmbrelonPgTime* time,
                                char why[AMBRELON_PG_MESSAGE_ROOM]) {
  const std::string_view time_text(text, size);
  TimeReading reading;
  if (size > faces::kLongestText) {
    reading.why = Unreadable::kTooLong;
  } else {
    reading = ReadTime(time_text, call->settings.Read());
    // Has to come before the test of reading.time, since the result replaces the whole reading.
    if (call->gives_offset) reading = faces::WithFixedOffset(reading);
  }
  if (reading.time) {
    // Integer division cuts nanoseconds to microseconds: 1,999 becomes 1.
    time->microseconds = reading.time->ToDuration().count() / 1000;
    const std::optional<Zone> zone = reading.time->zone();
    time->has_zone = zone.has_value();
    // Minutes to seconds, positive to the east: +05:30 is 330 minutes, so 19,800. ambrelon_timetz
    // turns the sign round for PostgreSQL.
    time->offset_seconds = zone ? std::int32_t(zone->Offset().count() * 60) : 0;
    return 1;
  }
  if (reading.blank) return 0;
  CopyReason(call, time_text, reading.why, why);
  return -1;
}

extern "C" int ambrelon_pg_read_timestamp(const AmbrelonPgCall* call, const char* text, size_t size,
                                          int64_t* microseconds, char why[AMBRELON_PG_MESSAGE_ROOM]) {
  const std::string_view date_time(text, size);
  DateTimeReading reading;
  if (size > faces::kLongestText) {
    reading.why = Unreadable::kTooLong;
  } else {
    reading = ReadDateTime(date_time, call->settings.Read());
    const std::optional<Zone> zone = reading.value ? reading.value->time.zone() : std::nullopt;
    if (call->gives_instant && reading.value && (!zone || !zone->HasFixedOffset())) {
      // Starting from an empty reading drops the value, so the code below takes the path that
      // reports why.
      reading = DateTimeReading();
      reading.why = zone ? Unreadable::kZoneWithoutOffset : Unreadable::kNoZoneOffset;
    }
  }
  if (reading.value) {
    // In microseconds from the day, not nanoseconds, which hold only
    // about 292 years: years 1 to 9999 are well within PostgreSQL's
    // timestamps and int64's microseconds.
    const DateTime& value = *reading.value;
    // Days before 2000-01-01 come out negative: 1999-12-31 is -1.
    const std::chrono::days day = std::chrono::sys_days(value.date.ToYearMonthDay()) - kPostgresEpoch;
    std::chrono::microseconds since = day + std::chrono::floor<std::chrono::microseconds>(value.time.ToDuration());
    // The zone is present here, since an instant without a fixed offset was refused above. For
    // 2000-01-02 01:00 at +02:00, 90,000,000,000 less 7,200,000,000 gives 82,800,000,000, which is
    // 2000-01-01 23:00 in UTC.
    if (call->gives_instant) since -= value.time.zone()->Offset();
    *microseconds = since.count();
    return 1;
  }
  if (reading.blank) return 0;
  CopyReason(call, date_time, reading.why, why);
  return -1;
}

#include "shim.h"

#include <ambrelon/answer.h>
#include <ambrelon/convert.h>

#include <algorithm>
#include <string>

#include "messages.h"

#include <cstring>
#include <type_traits>

using namespace ambrelon;

static_assert(sizeof(TimeFormat) <= sizeof(AmbrelonFormat::bytes) && std::is_trivially_copyable_v<TimeFormat>);
static_assert(TimeText::kCapacity <= AMBRELON_PG_TEXT_ROOM);

extern "C" int ambrelon_pg_format(const char* answer, size_t size, AmbrelonFormat* format) {
  const std::optional<TimeFormat> read = FormatFromAnswer(std::string_view(answer, size));
  if (!read) return 0;
  std::memcpy(format->bytes, &*read, sizeof(TimeFormat));
  return 1;
}

extern "C" int ambrelon_pg_convert(const char* text, size_t size, const AmbrelonFormat* format,
                                   char out[AMBRELON_PG_TEXT_ROOM]) {
  TimeFormat time_format;
  std::memcpy(&time_format, format->bytes, sizeof(TimeFormat));
  const ConvertToResult converted =
      ConvertTimeTo(out, AMBRELON_PG_TEXT_ROOM, std::string_view(text, size), time_format);
  return converted.status == ConvertStatus::kConverted ? int(converted.size) : -1;
}

extern "C" int ambrelon_pg_time(const char* text, size_t size, int64_t* microseconds,
                                char why[AMBRELON_PG_REASON_ROOM]) {
  const std::string_view time_text(text, size);
  TimeReading reading;
  if (size > faces::kLongestText) {
    reading.why = Unreadable::kTooLong;
  } else {
    reading = ReadTime(time_text);
  }
  if (reading.time) {
    *microseconds = reading.time->ToDuration().count() / 1000;
    return 1;
  }
  if (reading.blank) return 0;
  const std::string reason = faces::Reason(time_text, ReadOptions{}, reading.why, faces::Face::kSql);
  const std::size_t kept = std::min(reason.size(), std::size_t(AMBRELON_PG_REASON_ROOM - 1));
  std::memcpy(why, reason.data(), kept);
  why[kept] = '\0';
  return -1;
}

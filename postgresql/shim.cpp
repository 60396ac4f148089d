#include "shim.h"

#include <ambrelon/convert.h>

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
  bool gives_offset = false;  // timetz, which holds a zone as its offset
};

namespace {

static_assert(TimeText::kCapacity <= AMBRELON_PG_TEXT_ROOM);

void Copy(std::string_view text, char out[AMBRELON_PG_MESSAGE_ROOM]) {
  const std::size_t kept = std::min(text.size(), std::size_t(AMBRELON_PG_MESSAGE_ROOM - 1));
  std::memcpy(out, text.data(), kept);
  out[kept] = '\0';
}

faces::Use UseOf(AmbrelonPgUse use) {
  switch (use) {
    case AMBRELON_PG_TEXT:
      return faces::Use::kText;
    case AMBRELON_PG_VALUE:
      return faces::Use::kValue;
    case AMBRELON_PG_ZONED:
    case AMBRELON_PG_REASON:
      break;
  }
  return faces::Use::kZoned;
}

}  // namespace

extern "C" AmbrelonPgCall* ambrelon_pg_prepare(AmbrelonPgUse use, const char* format, size_t format_size,
                                               const char* options, size_t options_size,
                                               char error[AMBRELON_PG_MESSAGE_ROOM]) {
  try {
    auto call = std::make_unique<AmbrelonPgCall>();
    call->use = UseOf(use);
    std::string message;
    if (format != nullptr) {
      message = faces::SetOption(call->settings, "format", std::string_view(format, format_size), faces::Face::kSql);
    }
    if (message.empty()) message = faces::ReadOptionText(std::string_view(options, options_size), call->use, call->settings);
    if (message.empty()) message = faces::Finish(call->settings, call->use, faces::Face::kSql);
    // The function that gives a time with its zone keeps it.
    if (use == AMBRELON_PG_ZONED) call->settings.zones = ZonePolicy::kKeep;
    call->gives_offset = use == AMBRELON_PG_ZONED;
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

extern "C" void ambrelon_pg_release(AmbrelonPgCall* call) { delete call; }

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
    if (call->gives_offset) reading = faces::WithFixedOffset(reading);
  }
  if (reading.time) {
    time->microseconds = reading.time->ToDuration().count() / 1000;
    const std::optional<Zone> zone = reading.time->zone();
    time->has_zone = zone.has_value();
    time->offset_seconds = zone ? std::int32_t(zone->Offset().count() * 60) : 0;
    return 1;
  }
  if (reading.blank) return 0;
  try {
    Copy(faces::Reason(time_text, call->settings.Read(), reading.why, faces::Face::kSql), why);
  } catch (const std::bad_alloc&) {
    Copy(Describe(reading.why), why);
  }
  return -1;
}

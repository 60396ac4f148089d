/* The library for the PostgreSQL functions, in C: PostgreSQL's headers are
 * C, the library is C++, and no exception crosses this line. Texts here
 * are UTF-8; the functions convert from and to the database's encoding.
 *
 *   char error[AMBRELON_PG_MESSAGE_ROOM];
 *   AmbrelonPgCall* call = ambrelon_pg_prepare(AMBRELON_PG_TEXT, "3M", 2, "zone=keep", 9, error);
 *   size = ambrelon_pg_convert(call, "8:00 pm", 7, out);  // "20:00:00"
 *   ambrelon_pg_release(call);
 */
#ifndef AMBRELON_PG_SHIM_H
#define AMBRELON_PG_SHIM_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Room for any converted time, and for any message or reason, with a NUL. */
#define AMBRELON_PG_TEXT_ROOM 96
#define AMBRELON_PG_MESSAGE_ROOM 512

/* What a function gives, which decides the options it takes. */
enum AmbrelonPgUse {
  AMBRELON_PG_TEXT,  /* ambrelon_convert: a format and every option */
  AMBRELON_PG_VALUE, /* ambrelon_time, ambrelon_seconds: reading options, no zone to keep */
  AMBRELON_PG_ZONED,  /* ambrelon_timetz: reading options, and the zone always kept */
  AMBRELON_PG_REASON, /* ambrelon_why: reading options */
  AMBRELON_PG_TIMESTAMP,   /* ambrelon_timestamp: a date read for its meaning, and a zone refused, dropped or to UTC */
  AMBRELON_PG_TIMESTAMPTZ, /* ambrelon_timestamptz: a date read for its meaning, and the zone always kept */
};

/* The format (for AMBRELON_PG_TEXT) and option text of a call, read and
 * checked; NULL with the message in error when they are wrong or memory
 * is short. format may be NULL for the other uses. */
typedef struct AmbrelonPgCall AmbrelonPgCall;
AmbrelonPgCall* ambrelon_pg_prepare(enum AmbrelonPgUse use, const char* format, size_t format_size,
                                    const char* options, size_t options_size, char error[AMBRELON_PG_MESSAGE_ROOM]);
void ambrelon_pg_release(AmbrelonPgCall* call);

/* The converted text's length in out, or -1 when the text holds no time. */
int ambrelon_pg_convert(const AmbrelonPgCall* call, const char* text, size_t size, char out[AMBRELON_PG_TEXT_ROOM]);

typedef struct {
  int64_t microseconds; /* since midnight, a fraction cut, not rounded */
  int has_zone;
  int32_t offset_seconds; /* east of UTC, when it has a zone */
} AmbrelonPgTime;

/* 1 with the time; 0 when the text is blank, a missing value; -1 when it
 * holds no time, with why in words: "a word it does not know: \"XYZ\"". */
int ambrelon_pg_read(const AmbrelonPgCall* call, const char* text, size_t size, AmbrelonPgTime* time,
                     char why[AMBRELON_PG_MESSAGE_ROOM]);

/* For the timestamp uses: 1 with the microseconds (a fraction cut, not
 * rounded) since 2000-01-01 00:00, on the clock written for
 * AMBRELON_PG_TIMESTAMP, in UTC for AMBRELON_PG_TIMESTAMPTZ; 0 when the
 * text is blank; -1 when it holds no date and time (or, for the instant,
 * no zone of known offset), with why in words. */
int ambrelon_pg_read_timestamp(const AmbrelonPgCall* call, const char* text, size_t size, int64_t* microseconds,
                               char why[AMBRELON_PG_MESSAGE_ROOM]);

#ifdef __cplusplus
}
#endif

#endif

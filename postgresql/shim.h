/* The library for the PostgreSQL functions, in C: PostgreSQL's headers are
 * C, the library is C++, and no exception crosses this line.
 *
 *   AmbrelonFormat format;
 *   if (ambrelon_pg_format("3M", 2, &format)) ...
 *   size = ambrelon_pg_convert("8:00 pm", 7, &format, out);  // "20:00:00"
 */
#ifndef AMBRELON_PG_SHIM_H
#define AMBRELON_PG_SHIM_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A format, held by value. */
typedef struct {
  unsigned char bytes[16];
} AmbrelonFormat;

/* Room for any converted time. */
#define AMBRELON_PG_TEXT_ROOM 96

/* 1 with the format of an answer typed at the program's prompt; 0 when it
 * writes no field. */
int ambrelon_pg_format(const char* answer, size_t size, AmbrelonFormat* format);

/* The converted text's length in out, or -1 when the text holds no time. */
int ambrelon_pg_convert(const char* text, size_t size, const AmbrelonFormat* format, char out[AMBRELON_PG_TEXT_ROOM]);

/* Room for the reason a text is no time, with its NUL. */
#define AMBRELON_PG_REASON_ROOM 256

/* 1 with the microseconds since midnight (a fraction cut, not rounded); 0
 * when the text is blank, a missing value; -1 when it holds no time, with
 * why in words ending in a NUL: "a word it does not know: \"XYZ\"". */
int ambrelon_pg_time(const char* text, size_t size, int64_t* microseconds, char why[AMBRELON_PG_REASON_ROOM]);

#ifdef __cplusplus
}
#endif

#endif

/* The PostgreSQL functions: ambrelon_convert, ambrelon_time and
 * ambrelon_time_strict, immutable, strict and parallel safe. */
#include "postgres.h"

#include "fmgr.h"
#include "utils/builtins.h"
#include "utils/date.h"

#include "shim.h"

PG_MODULE_MAGIC;

PG_FUNCTION_INFO_V1(ambrelon_convert);
PG_FUNCTION_INFO_V1(ambrelon_time);
PG_FUNCTION_INFO_V1(ambrelon_time_strict);

/* The format of the call, read once for each place it is used: a query
 * passes the same one row after row. */
typedef struct {
  AmbrelonFormat format;
  int size;
  char answer[64];
} CachedFormat;

static const AmbrelonFormat* FormatOf(FunctionCallInfo fcinfo, text* answer) {
  const char* data = VARDATA_ANY(answer);
  const int size = VARSIZE_ANY_EXHDR(answer);
  CachedFormat* cached = (CachedFormat*)fcinfo->flinfo->fn_extra;
  if (cached != NULL && cached->size == size && memcmp(cached->answer, data, size) == 0) return &cached->format;
  if (cached == NULL) {
    cached = MemoryContextAllocZero(fcinfo->flinfo->fn_mcxt, sizeof(CachedFormat));
    fcinfo->flinfo->fn_extra = cached;
  }
  cached->size = -1;
  if (!ambrelon_pg_format(data, size, &cached->format)) {
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                    errmsg("format \"%s\" writes no field", text_to_cstring(answer)),
                    errhint("Use 1, 2, 3, 5, 6 or 7, with M for 24-hour output.")));
  }
  if (size <= (int)sizeof(cached->answer)) {
    memcpy(cached->answer, data, size);
    cached->size = size;
  }
  return &cached->format;
}

Datum ambrelon_convert(PG_FUNCTION_ARGS) {
  text* time_text = PG_GETARG_TEXT_PP(0);
  const AmbrelonFormat* format = FormatOf(fcinfo, PG_GETARG_TEXT_PP(1));
  char out[AMBRELON_PG_TEXT_ROOM];
  const int size = ambrelon_pg_convert(VARDATA_ANY(time_text), VARSIZE_ANY_EXHDR(time_text), format, out);
  if (size < 0) PG_RETURN_NULL();
  PG_RETURN_TEXT_P(cstring_to_text_with_len(out, size));
}

Datum ambrelon_time(PG_FUNCTION_ARGS) {
  text* time_text = PG_GETARG_TEXT_PP(0);
  int64 microseconds;
  char why[AMBRELON_PG_REASON_ROOM];
  if (ambrelon_pg_time(VARDATA_ANY(time_text), VARSIZE_ANY_EXHDR(time_text), &microseconds, why) != 1) {
    PG_RETURN_NULL();
  }
  PG_RETURN_TIMEADT(microseconds);
}

/* A blank text is a missing value, NULL, as everywhere else; a text that
 * is no time raises, with the reason as DETAIL. */
Datum ambrelon_time_strict(PG_FUNCTION_ARGS) {
  text* time_text = PG_GETARG_TEXT_PP(0);
  int64 microseconds;
  char why[AMBRELON_PG_REASON_ROOM];
  const int read = ambrelon_pg_time(VARDATA_ANY(time_text), VARSIZE_ANY_EXHDR(time_text), &microseconds, why);
  if (read == 0) PG_RETURN_NULL();
  if (read < 0) {
    ereport(ERROR, (errcode(ERRCODE_INVALID_DATETIME_FORMAT),
                    errmsg("invalid input syntax for type time: \"%s\"", text_to_cstring(time_text)),
                    errdetail("%s", why)));
  }
  PG_RETURN_TIMEADT(microseconds);
}

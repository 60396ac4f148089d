/* The PostgreSQL functions: ambrelon_convert, ambrelon_time,
 * ambrelon_time_strict, ambrelon_seconds, ambrelon_timetz, ambrelon_why,
 * ambrelon_timestamp and ambrelon_timestamptz, immutable, strict and
 * parallel safe. Texts are read in
 * UTF-8, whatever the database's encoding, and given back in it. */
#include "postgres.h"

#include "fmgr.h"
#include "lib/stringinfo.h"
#include "mb/pg_wchar.h"
#include "utils/builtins.h"
#include "utils/date.h"
#include "utils/memutils.h"
#include "utils/timestamp.h"

#include "shim.h"

PG_MODULE_MAGIC;

PG_FUNCTION_INFO_V1(ambrelon_convert);
PG_FUNCTION_INFO_V1(ambrelon_time);
PG_FUNCTION_INFO_V1(ambrelon_time_strict);
PG_FUNCTION_INFO_V1(ambrelon_seconds);
PG_FUNCTION_INFO_V1(ambrelon_timetz);
PG_FUNCTION_INFO_V1(ambrelon_why);
PG_FUNCTION_INFO_V1(ambrelon_timestamp);
PG_FUNCTION_INFO_V1(ambrelon_timestamptz);

/* A text argument in UTF-8: the database's own bytes where it is UTF-8
 * (or the text ASCII), else a converted copy. SQL_ASCII's bytes are taken
 * as they come: those that are no UTF-8 are then no time, not an error. */
static const char* Utf8Of(text* argument, size_t* size) {
  const char* data = VARDATA_ANY(argument);
  const int length = VARSIZE_ANY_EXHDR(argument);
  const char* converted = GetDatabaseEncoding() == PG_SQL_ASCII ? data : pg_server_to_any(data, length, PG_UTF8);
  *size = converted == data ? (size_t)length : strlen(converted);
  return converted;
}

/* UTF-8 text in the database's encoding, NUL-terminated. */
static char* ServerOf(const char* utf8, int size) {
  char* server = pg_any_to_server(utf8, size, PG_UTF8);
  return server == utf8 ? pnstrdup(utf8, size) : server;
}

/* The format and options of a call, read once for each place it is used,
 * since a query passes the same ones row after row; the library's copy is
 * released with the memory of that place. */
typedef struct {
  AmbrelonPgCall* call;
  bytea* arguments; /* the format and options as they came, to compare */
  MemoryContextCallback release;
} CachedCall;

static void ReleaseCall(void* arg) {
  CachedCall* cached = (CachedCall*)arg;
  ambrelon_pg_release(cached->call);
  cached->call = NULL;
}

/* The format at argument format_at (or none, -1) and the options after
 * it, when given: their bytes, with their sizes before them. */
static bytea* ArgumentsOf(FunctionCallInfo fcinfo, int format_at) {
  StringInfoData all;
  int i;
  initStringInfo(&all);
  for (i = format_at < 0 ? 1 : format_at; i < PG_NARGS(); ++i) {
    text* argument = PG_GETARG_TEXT_PP(i);
    const int size = VARSIZE_ANY_EXHDR(argument);
    appendBinaryStringInfo(&all, (const char*)&size, sizeof size);
    appendBinaryStringInfo(&all, VARDATA_ANY(argument), size);
  }
  {
    bytea* packed = palloc(VARHDRSZ + all.len);
    SET_VARSIZE(packed, VARHDRSZ + all.len);
    memcpy(VARDATA(packed), all.data, all.len);
    pfree(all.data);
    return packed;
  }
}

/* Whether the call's format and options are those packed. */
static bool SameArguments(FunctionCallInfo fcinfo, int format_at, const bytea* packed) {
  const char* at = VARDATA_ANY(packed);
  const char* const end = at + VARSIZE_ANY_EXHDR(packed);
  int i;
  for (i = format_at < 0 ? 1 : format_at; i < PG_NARGS(); ++i) {
    text* argument = PG_GETARG_TEXT_PP(i);
    const int size = VARSIZE_ANY_EXHDR(argument);
    int packed_size;
    if (end - at < (long)sizeof packed_size) return false;
    memcpy(&packed_size, at, sizeof packed_size);
    at += sizeof packed_size;
    if (packed_size != size || end - at < size || memcmp(at, VARDATA_ANY(argument), size) != 0) return false;
    at += size;
  }
  return at == end;
}

static const AmbrelonPgCall* CallOf(FunctionCallInfo fcinfo, enum AmbrelonPgUse use, int format_at) {
  CachedCall* cached = (CachedCall*)fcinfo->flinfo->fn_extra;
  const int options_at = format_at < 0 ? 1 : format_at + 1;
  const char* format = NULL;
  const char* options = "";
  size_t format_size = 0, options_size = 0;
  char error[AMBRELON_PG_MESSAGE_ROOM];
  bytea* arguments;
  if (cached != NULL && cached->call != NULL && SameArguments(fcinfo, format_at, cached->arguments)) {
    return cached->call;
  }
  if (cached == NULL) {
    cached = MemoryContextAllocZero(fcinfo->flinfo->fn_mcxt, sizeof(CachedCall));
    cached->release.func = ReleaseCall;
    cached->release.arg = cached;
    MemoryContextRegisterResetCallback(fcinfo->flinfo->fn_mcxt, &cached->release);
    fcinfo->flinfo->fn_extra = cached;
  }
  ambrelon_pg_release(cached->call);
  cached->call = NULL;
  if (format_at >= 0) format = Utf8Of(PG_GETARG_TEXT_PP(format_at), &format_size);
  if (PG_NARGS() > options_at) options = Utf8Of(PG_GETARG_TEXT_PP(options_at), &options_size);
  cached->call = ambrelon_pg_prepare(use, format, format_size, options, options_size, error);
  if (cached->call == NULL) {
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("%s", ServerOf(error, strlen(error)))));
  }
  if (cached->arguments != NULL) pfree(cached->arguments);
  arguments = ArgumentsOf(fcinfo, format_at);
  cached->arguments = MemoryContextAlloc(fcinfo->flinfo->fn_mcxt, VARSIZE(arguments));
  memcpy(cached->arguments, arguments, VARSIZE(arguments));
  return cached->call;
}

/* The time argument read: 1 with the time, 0 for a blank text, -1 for
 * no time with why. */
static int ReadArgument(FunctionCallInfo fcinfo, enum AmbrelonPgUse use, AmbrelonPgTime* time,
                        char why[AMBRELON_PG_MESSAGE_ROOM]) {
  const AmbrelonPgCall* call = CallOf(fcinfo, use, -1);
  size_t size;
  const char* time_text = Utf8Of(PG_GETARG_TEXT_PP(0), &size);
  return ambrelon_pg_read(call, time_text, size, time, why);
}

Datum ambrelon_convert(PG_FUNCTION_ARGS) {
  const AmbrelonPgCall* call = CallOf(fcinfo, AMBRELON_PG_TEXT, 1);
  char out[AMBRELON_PG_TEXT_ROOM];
  size_t size;
  const char* time_text = Utf8Of(PG_GETARG_TEXT_PP(0), &size);
  const int written = ambrelon_pg_convert(call, time_text, size, out);
  if (written < 0) PG_RETURN_NULL();
  PG_RETURN_TEXT_P(cstring_to_text(ServerOf(out, written)));
}

Datum ambrelon_time(PG_FUNCTION_ARGS) {
  AmbrelonPgTime time;
  char why[AMBRELON_PG_MESSAGE_ROOM];
  if (ReadArgument(fcinfo, AMBRELON_PG_VALUE, &time, why) != 1) PG_RETURN_NULL();
  PG_RETURN_TIMEADT(time.microseconds);
}

/* A blank text is a missing value, NULL, as everywhere else; a text that
 * is no time raises, with the reason as DETAIL. */
Datum ambrelon_time_strict(PG_FUNCTION_ARGS) {
  AmbrelonPgTime time;
  char why[AMBRELON_PG_MESSAGE_ROOM];
  const int read = ReadArgument(fcinfo, AMBRELON_PG_VALUE, &time, why);
  if (read == 0) PG_RETURN_NULL();
  if (read < 0) {
    ereport(ERROR, (errcode(ERRCODE_INVALID_DATETIME_FORMAT),
                    errmsg("invalid input syntax for type time: \"%s\"", text_to_cstring(PG_GETARG_TEXT_PP(0))),
                    errdetail("%s", ServerOf(why, strlen(why)))));
  }
  PG_RETURN_TIMEADT(time.microseconds);
}

Datum ambrelon_seconds(PG_FUNCTION_ARGS) {
  AmbrelonPgTime time;
  char why[AMBRELON_PG_MESSAGE_ROOM];
  if (ReadArgument(fcinfo, AMBRELON_PG_VALUE, &time, why) != 1) PG_RETURN_NULL();
  PG_RETURN_FLOAT8((float8)time.microseconds / 1e6);
}

/* The time with its zone; NULL for a text without one. PostgreSQL keeps
 * a zone as seconds west of UTC. */
Datum ambrelon_timetz(PG_FUNCTION_ARGS) {
  AmbrelonPgTime time;
  char why[AMBRELON_PG_MESSAGE_ROOM];
  TimeTzADT* result;
  if (ReadArgument(fcinfo, AMBRELON_PG_ZONED, &time, why) != 1 || !time.has_zone) PG_RETURN_NULL();
  result = palloc(sizeof(TimeTzADT));
  result->time = time.microseconds;
  result->zone = -time.offset_seconds;
  PG_RETURN_TIMETZADT_P(result);
}

/* Why a text is no time, or NULL when it is one or is blank. */
Datum ambrelon_why(PG_FUNCTION_ARGS) {
  AmbrelonPgTime time;
  char why[AMBRELON_PG_MESSAGE_ROOM];
  if (ReadArgument(fcinfo, AMBRELON_PG_REASON, &time, why) >= 0) PG_RETURN_NULL();
  PG_RETURN_TEXT_P(cstring_to_text(ServerOf(why, strlen(why))));
}

/* The timestamp argument read for use: 1 with its microseconds since
 * 2000-01-01, else NULL's 0 or -1. */
static int ReadTimestampArgument(FunctionCallInfo fcinfo, enum AmbrelonPgUse use, int64* microseconds) {
  const AmbrelonPgCall* call = CallOf(fcinfo, use, -1);
  char why[AMBRELON_PG_MESSAGE_ROOM];
  size_t size;
  const char* date_time = Utf8Of(PG_GETARG_TEXT_PP(0), &size);
  return ambrelon_pg_read_timestamp(call, date_time, size, microseconds, why);
}

/* The date and time a text holds, its date read for its meaning: on the
 * clock it was written by, or NULL. */
Datum ambrelon_timestamp(PG_FUNCTION_ARGS) {
  int64 microseconds;
  if (ReadTimestampArgument(fcinfo, AMBRELON_PG_TIMESTAMP, &microseconds) != 1) PG_RETURN_NULL();
  PG_RETURN_TIMESTAMP(microseconds);
}

/* The instant a text with a zone of known offset names; NULL for a text
 * without one. */
Datum ambrelon_timestamptz(PG_FUNCTION_ARGS) {
  int64 microseconds;
  if (ReadTimestampArgument(fcinfo, AMBRELON_PG_TIMESTAMPTZ, &microseconds) != 1) PG_RETURN_NULL();
  PG_RETURN_TIMESTAMPTZ(microseconds);
}

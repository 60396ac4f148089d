-- From 1.0: options for every function, ambrelon_seconds, ambrelon_timetz,
-- ambrelon_why, and a description of each in \df+.
\echo Use "ALTER EXTENSION ambrelon UPDATE TO '1.1'" to load this file. \quit

CREATE FUNCTION ambrelon_convert(text, text, text) RETURNS text
AS 'MODULE_PATHNAME', 'ambrelon_convert'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION ambrelon_time(text, text) RETURNS time
AS 'MODULE_PATHNAME', 'ambrelon_time'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION ambrelon_time_strict(text, text) RETURNS time
AS 'MODULE_PATHNAME', 'ambrelon_time_strict'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION ambrelon_seconds(text) RETURNS double precision
AS 'MODULE_PATHNAME', 'ambrelon_seconds'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION ambrelon_seconds(text, text) RETURNS double precision
AS 'MODULE_PATHNAME', 'ambrelon_seconds'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION ambrelon_timetz(text) RETURNS timetz
AS 'MODULE_PATHNAME', 'ambrelon_timetz'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION ambrelon_timetz(text, text) RETURNS timetz
AS 'MODULE_PATHNAME', 'ambrelon_timetz'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION ambrelon_why(text) RETURNS text
AS 'MODULE_PATHNAME', 'ambrelon_why'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION ambrelon_why(text, text) RETURNS text
AS 'MODULE_PATHNAME', 'ambrelon_why'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

COMMENT ON FUNCTION ambrelon_convert(text, text) IS
  'the time in a format: an answer code (''3M'', ''7'') or a pattern (''%H:%M''); NULL when the text holds no time';
COMMENT ON FUNCTION ambrelon_convert(text, text, text) IS
  'ambrelon_convert with options: ''zone=keep, fraction=3'', reading, separator, compact';
COMMENT ON FUNCTION ambrelon_time(text) IS 'the time of day a text holds, or NULL; ''24:00'' is 24:00:00';
COMMENT ON FUNCTION ambrelon_time(text, text) IS
  'ambrelon_time with reading options: ''reading=program'', ''separator=.'', ''zone=drop'', ''compact=1''';
COMMENT ON FUNCTION ambrelon_time_strict(text) IS
  'ambrelon_time, but a text that is no time raises 22007 with the reason as DETAIL; blank is NULL';
COMMENT ON FUNCTION ambrelon_time_strict(text, text) IS 'ambrelon_time_strict with reading options';
COMMENT ON FUNCTION ambrelon_seconds(text) IS 'the seconds since midnight a text holds, or NULL';
COMMENT ON FUNCTION ambrelon_seconds(text, text) IS 'ambrelon_seconds with reading options';
COMMENT ON FUNCTION ambrelon_timetz(text) IS
  'the time with the zone it was written with (''20:00Z'', ''8:00 pm -0530'', ''8 pm EST''), or NULL';
COMMENT ON FUNCTION ambrelon_timetz(text, text) IS 'ambrelon_timetz with reading options';
COMMENT ON FUNCTION ambrelon_why(text) IS 'why a text is no time (''it has a zone: see zone=''), or NULL';
COMMENT ON FUNCTION ambrelon_why(text, text) IS 'ambrelon_why with reading options';

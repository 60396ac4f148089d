-- Times of day as people write them ('8:00 pm', '3p', '08:15:30.5'),
-- read safely: what is not surely a time is NULL, never a guess.
\echo Use "CREATE EXTENSION ambrelon" to load this file. \quit

-- The text in the format typed at the Ambrelon program's prompt:
-- ambrelon_convert('8:00 pm', '3M') is '20:00:00'; NULL when unreadable.
CREATE FUNCTION ambrelon_convert(text, text) RETURNS text
AS 'MODULE_PATHNAME', 'ambrelon_convert'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- The time of day, or NULL when the text holds none: '24:00' is 24:00:00.
CREATE FUNCTION ambrelon_time(text) RETURNS time
AS 'MODULE_PATHNAME', 'ambrelon_time'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- As ambrelon_time, but a text that is no time raises
-- invalid_datetime_format (22007) naming it.
CREATE FUNCTION ambrelon_time_strict(text) RETURNS time
AS 'MODULE_PATHNAME', 'ambrelon_time_strict'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

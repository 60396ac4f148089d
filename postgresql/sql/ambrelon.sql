-- The extension's functions on the texts people write.
CREATE EXTENSION ambrelon;
SELECT ambrelon_convert('8:00 pm', '3M'), ambrelon_convert('8:00 pm', '7'), ambrelon_convert('3p', '5M');
SELECT t, ambrelon_time(t) AS "time", ambrelon_convert(t, '6') AS "12-hour"
FROM (VALUES ('8:00 p.m.'), ('8pm'), ('noon'), ('8:00' || chr(8239) || 'PM'), ('08:15:30.1234567'),
             ('24:00'), ('T0830'), ('13:05 am'), ('20:00Z'), ('0830'), ('8 XYZ'), (''), ('12 midnight')) AS v(t);
SELECT ambrelon_time(NULL), ambrelon_convert(NULL, '3M'), ambrelon_convert('8 pm', NULL);
SELECT ambrelon_time('24:00') = '24:00:00'::time AS end_of_day, ambrelon_time('8:00 pm') = '20:00'::time AS same;
SELECT ambrelon_time_strict('8:00 pm');
SELECT ambrelon_time_strict('20:00Z');
SELECT ambrelon_time_strict('soon');
SELECT ambrelon_time_strict('8::30 pm');
SELECT ambrelon_time_strict(' ') IS NULL AS blank_is_missing;
\set VERBOSITY sqlstate
SELECT ambrelon_time_strict('8 XYZ');
\set VERBOSITY default
SELECT ambrelon_convert('8 pm', 'M');
SELECT p.oid::regprocedure, provolatile, proisstrict, proparallel, d.description IS NOT NULL AS described
FROM pg_proc p LEFT JOIN pg_description d ON d.objoid = p.oid
WHERE proname LIKE 'ambrelon%' ORDER BY 1::text;
-- Seconds, zones, reasons and patterns.
SELECT ambrelon_seconds('8:00 pm'), ambrelon_seconds('00:00:01.5'), ambrelon_seconds('soon');
SELECT t, ambrelon_timetz(t) FROM (VALUES ('20:00Z'), ('8:00 pm -0530'), ('8 pm EST'), ('20:00'), ('soon')) AS v(t);
SELECT t, ambrelon_why(t) FROM (VALUES ('8 XYZ'), ('8::30'), ('20:00Z'), ('24:01'), ('8:00 pm'), ('  ')) AS v(t);
SELECT t, ambrelon_timetz(t), ambrelon_why(t, 'zone=keep'), ambrelon_convert(t, '3M', 'zone=keep')
FROM (VALUES ('20:00 UTC+2'), ('10:30 (gmt-2:30)'), ('23:00 ET'), ('8:00 IST'), ('8:00 UTC+25')) AS v(t);
SELECT ambrelon_why('20:00Z', 'zone=keep') IS NULL AS kept, ambrelon_why('0830', 'compact=1') IS NULL AS compact;
SELECT ambrelon_convert('20:05:09.5', '%I:%M:%S.%3N %p'), ambrelon_convert('20:00Z', '%R %Z', 'zone=keep');
SELECT ambrelon_convert('8 pm', '3M', NULL) IS NULL AS null_options;
SELECT ambrelon_why('8 pm' || repeat(' ', 1048576)) AS past_a_mebibyte;
SELECT ambrelon_time('8h30', 'separator=h'), ambrelon_time_strict('8.30 pm', 'separator=.');
SELECT ambrelon_time('20:00Z', 'zone=keep');
SELECT ambrelon_convert('8 pm', '%H %z');
-- In an index and a generated column.
CREATE TABLE shifts (t text, starts time GENERATED ALWAYS AS (ambrelon_time(t)) STORED);
INSERT INTO shifts (t) VALUES ('8:00 pm'), ('3p'), ('soon'), ('08:15:30.5');
CREATE INDEX shifts_by_clock ON shifts (ambrelon_convert(t, '3M'));
SELECT t, starts FROM shifts ORDER BY starts NULLS LAST;
DROP TABLE shifts;
-- Timestamps: the date read for its meaning, in an order that is certain.
SELECT t, ambrelon_timestamp(t) AS plain, ambrelon_timestamp(t, 'date_order=mdy') AS mdy,
       ambrelon_timestamp(t, 'date_order=dmy,year=2023') AS dmy
FROM (VALUES ('2024-03-01T20:00'), ('3/1/2024 8:00 PM'), ('Fri, 1 Mar 2024 20:00:05.1234567'), ('Jun 14 15:16:01'),
             ('2024-02-29 24:00'), ('2023-02-29 10:00'), ('Sat, 1 Mar 2024 8:00'), ('13/1/2024 8:00'), ('8:00 pm'),
             ('2024-03-01 01:30+02:00'), ('  ')) AS v(t);
SELECT ambrelon_timestamp('2024-03-01 01:30+02:00', 'zone=drop') AS dropped,
       ambrelon_timestamp('2024-03-01 01:30+02:00', 'zone=utc') AS in_utc,
       ambrelon_timestamp('3/1/2024 20:00', 'locale=en_GB') AS en_gb,
       ambrelon_timestamp('0001-01-01 00:00') AS first, ambrelon_timestamp('9999-12-31 23:59:59.999999') AS last;
SELECT ambrelon_timestamp('2024-03-01 01:30+02:00', 'zone=keep');
SELECT ambrelon_timestamp('2024-03-01 01:30', 'date=keep');
SELECT ambrelon_timestamp('3/1/2024', 'date_order=myd');
-- An instant needs a zone of known offset: it is PostgreSQL's own reading.
SET TIME ZONE 'UTC';
SELECT t, ambrelon_timestamptz(t), ambrelon_timestamptz(t) = t::timestamptz AS as_postgresql
FROM (VALUES ('2024-03-01 01:30+02:00'), ('2023-12-31 23:30 EST'), ('2024-02-29T23:59:59.5Z'),
             ('1999-12-31 20:00-05:30')) AS v(t);
SELECT t, ambrelon_timestamptz(t, 'date_order=dmy') FROM (VALUES ('1/3/2024 01:30 +0100'), ('2024-03-01 01:30'),
             ('2024-03-01 01:30 ET'), ('3/1/2024 01:30Z')) AS v(t);
SELECT ambrelon_timestamptz('2024-03-01 01:30+02:00', 'zone=utc') AS in_utc;
RESET TIME ZONE;
-- In an index.
CREATE TABLE readings (t text);
INSERT INTO readings VALUES ('3/1/2024 8:00 PM'), ('2024-01-15 09:00'), ('soon');
CREATE INDEX readings_by_stamp ON readings (ambrelon_timestamp(t, 'date_order=mdy'));
SELECT t FROM readings ORDER BY ambrelon_timestamp(t, 'date_order=mdy') NULLS LAST;
DROP TABLE readings;
DROP EXTENSION ambrelon;

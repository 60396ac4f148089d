-- Every released version updates to the newest, a script at a time.
SELECT source, path FROM pg_extension_update_paths('ambrelon')
WHERE target = (SELECT default_version FROM pg_available_extensions WHERE name = 'ambrelon') ORDER BY source;
-- The first released version, then ALTER EXTENSION ... UPDATE: the new
-- functions, their descriptions, and the old ones as they were.
CREATE EXTENSION ambrelon VERSION '1.0';
SELECT extversion FROM pg_extension WHERE extname = 'ambrelon';
SELECT ambrelon_convert('8:00 pm', '3M');
ALTER EXTENSION ambrelon UPDATE;
SELECT extversion FROM pg_extension WHERE extname = 'ambrelon';
SELECT ambrelon_convert('8:00 pm', '3M'), ambrelon_convert('20:00Z', '7', 'zone=keep'), ambrelon_seconds('3p'),
       ambrelon_timetz('20:00Z'), ambrelon_why('8 XYZ');
SELECT count(*) AS functions, count(d.description) AS described
FROM pg_proc p LEFT JOIN pg_description d ON d.objoid = p.oid WHERE proname LIKE 'ambrelon%';
DROP EXTENSION ambrelon;
-- From 1.1, whose functions read '8' and '2nd' as times: the update
-- names each index, CHECK, stored generated column and materialized view
-- that holds their results, in the order to rebuild them, with how, and
-- nothing else; rebuilt so, each holds the new results. A stand-in for
-- 1.1's ambrelon_time stores a bare number as an hour, as 1.1 did.
CREATE EXTENSION ambrelon VERSION '1.1';
CREATE OR REPLACE FUNCTION ambrelon_time(text) RETURNS time LANGUAGE sql IMMUTABLE STRICT
AS $$ SELECT CASE WHEN $1 ~ '^[0-9]{1,2}$' THEN make_time($1::int, 0, 0) ELSE ambrelon_time($1, '') END $$;
CREATE TABLE visits (t text, note text, CONSTRAINT "read or blank" CHECK (ambrelon_time(t) IS NOT NULL OR t = ''),
                     CONSTRAINT noted CHECK (note <> ''));
CREATE INDEX visits_by_time ON visits (ambrelon_time(t));
CREATE INDEX visits_by_text ON visits (t);
CREATE TABLE arrivals (t text, at time GENERATED ALWAYS AS (ambrelon_time(t)) STORED);
INSERT INTO visits VALUES ('8:00 pm', 'first'), ('', 'second'), ('8', 'third');
INSERT INTO arrivals (t) VALUES ('8:00 pm'), ('8');
CREATE VIEW visit_seconds AS SELECT ambrelon_seconds(t) AS seconds FROM visits;
CREATE MATERIALIZED VIEW arrival_times AS SELECT t, ambrelon_time(t) AS at FROM arrivals;
CREATE OR REPLACE FUNCTION ambrelon_time(text) RETURNS time
AS '$libdir/ambrelon', 'ambrelon_time' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
ALTER EXTENSION ambrelon UPDATE;
SELECT extversion FROM pg_extension WHERE extname = 'ambrelon';
SELECT ambrelon_time('8') AS bare, ambrelon_time('8', 'compact=1') AS compact, ambrelon_why('8') AS why,
       ambrelon_convert('2nd', '3M') AS ordinal, ambrelon_convert('2 nd', '3M', 'locale=sg') AS sango,
       ambrelon_convert('8:05 em', '3M', 'locale=sv') AS swedish;
-- What was stored before, until rebuilt: the index finds '8' at 08:00.
SET enable_seqscan = off;
SELECT t FROM visits WHERE ambrelon_time(t) = '08:00';
RESET enable_seqscan;
SELECT t, a.at, m.at AS viewed FROM arrivals a JOIN arrival_times m USING (t) ORDER BY t;
-- The rebuilding the warnings ask for. The indexes come first: the
-- queries that find what a CHECK refuses now would use them.
REINDEX INDEX visits_by_time;
ALTER TABLE visits DROP CONSTRAINT "read or blank", ADD CONSTRAINT "read or blank" CHECK (ambrelon_time(t) IS NOT NULL OR t = '');
SELECT t FROM visits WHERE NOT (ambrelon_time(t) IS NOT NULL OR t = '');
UPDATE visits SET t = '08:00' WHERE NOT (ambrelon_time(t) IS NOT NULL OR t = '');
ALTER TABLE visits DROP CONSTRAINT "read or blank", ADD CONSTRAINT "read or blank" CHECK (ambrelon_time(t) IS NOT NULL OR t = '');
UPDATE arrivals SET t = t;
REFRESH MATERIALIZED VIEW arrival_times;
SET enable_seqscan = off;
SELECT t FROM visits WHERE ambrelon_time(t) = '08:00';
RESET enable_seqscan;
SELECT t, a.at, m.at AS viewed FROM arrivals a JOIN arrival_times m USING (t) ORDER BY t;
DROP TABLE visits CASCADE;
DROP TABLE arrivals CASCADE;
DROP EXTENSION ambrelon;
-- From 1.2, whose functions read no syslog stamp: the update warns of
-- the index once, as an update over several versions does.
CREATE EXTENSION ambrelon VERSION '1.2';
CREATE TABLE lines (stamp text);
CREATE INDEX lines_by_time ON lines (ambrelon_time(stamp, 'date=drop'));
ALTER EXTENSION ambrelon UPDATE;
SELECT extversion FROM pg_extension WHERE extname = 'ambrelon';
SELECT ambrelon_convert('Jun 14 15:16:01', '3M', 'date=keep') AS syslog;
DROP TABLE lines;
DROP EXTENSION ambrelon;

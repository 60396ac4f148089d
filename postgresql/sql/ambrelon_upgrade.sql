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
-- names each index, stored generated column, CHECK and materialized view
-- that holds their results, and how to rebuild it; nothing else.
CREATE EXTENSION ambrelon VERSION '1.1';
CREATE TABLE visits (t text, at time GENERATED ALWAYS AS (ambrelon_time(t)) STORED, note text,
                     CONSTRAINT "read or blank" CHECK (ambrelon_time(t) IS NOT NULL OR t = ''),
                     CONSTRAINT noted CHECK (note <> ''));
CREATE INDEX visits_by_time ON visits (ambrelon_time(t, 'zone=drop'));
CREATE INDEX visits_by_text ON visits (t);
CREATE VIEW visit_seconds AS SELECT ambrelon_seconds(t) AS seconds FROM visits;
CREATE MATERIALIZED VIEW visit_reasons AS SELECT ambrelon_why(t) AS why FROM visits;
INSERT INTO visits (t, note) VALUES ('8:00 pm', 'first'), ('', 'second');
ALTER EXTENSION ambrelon UPDATE;
SELECT extversion FROM pg_extension WHERE extname = 'ambrelon';
SELECT ambrelon_time('8') AS bare, ambrelon_time('8', 'compact=1') AS compact, ambrelon_why('8') AS why,
       ambrelon_convert('2nd', '3M') AS ordinal, ambrelon_convert('2 nd', '3M', 'locale=sg') AS sango,
       ambrelon_convert('8:05 em', '3M', 'locale=sv') AS swedish;
-- The rebuilding the warnings ask for.
REINDEX INDEX visits_by_time;
UPDATE visits SET at = DEFAULT;
ALTER TABLE visits DROP CONSTRAINT "read or blank", ADD CONSTRAINT "read or blank" CHECK (ambrelon_time(t) IS NOT NULL OR t = '');
REFRESH MATERIALIZED VIEW visit_reasons;
SELECT t, at FROM visits ORDER BY t;
DROP TABLE visits CASCADE;
DROP EXTENSION ambrelon;

-- The released version, then ALTER EXTENSION ... UPDATE: the new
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

-- In a database whose encoding is LATIN1: texts are read as the
-- characters they are, and given back in the database's encoding. In one
-- of SQL_ASCII, whose bytes are taken as they come, those that are no
-- UTF-8 are not valid UTF-8.
\set home :DBNAME
CREATE DATABASE ambrelon_latin1 TEMPLATE template0 ENCODING 'LATIN1' LC_COLLATE 'C' LC_CTYPE 'C';
\c ambrelon_latin1
CREATE EXTENSION ambrelon;
SELECT ambrelon_time('8:00' || chr(160) || 'pm') AS no_break_space, ambrelon_convert(chr(160) || '3p', '7');
SELECT ambrelon_why('8 ' || chr(233) || 't' || chr(233)) AS word;
SELECT ambrelon_convert('20:05', '%Hh%M ' || chr(233)) AS pattern_text;
\set VERBOSITY terse
SELECT ambrelon_convert('8 pm', '%H' || chr(233) || '%Q');
\set VERBOSITY default
\c :home
DROP DATABASE ambrelon_latin1;
CREATE DATABASE ambrelon_ascii TEMPLATE template0 ENCODING 'SQL_ASCII' LC_COLLATE 'C' LC_CTYPE 'C';
\c ambrelon_ascii
CREATE EXTENSION ambrelon;
SELECT ambrelon_why(E'8:00 \xff') AS stray_byte, ambrelon_time(E'8:00\xc2\xa0pm') AS no_break_space;
\c :home
DROP DATABASE ambrelon_ascii;

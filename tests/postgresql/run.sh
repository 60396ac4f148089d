#!/usr/bin/env bash
# The PostgreSQL extension in a server of its own: installs the extension
# built in BUILD_DIR, starts PostgreSQL 15 in a temporary folder with a
# Unix socket there and no TCP port, runs the regression SQL with
# pg_regress against its expected output, checks that a query over a
# million rows runs in parallel workers, and stops the server by its pid.
#   run.sh BUILD_DIR   (as root: the extension goes where the server looks)
set -euo pipefail
build_dir=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/server.sh"
install_extension "$build_dir"

work=$(mktemp -d)
trap 'stop_server; rm -rf "$work"' EXIT
start_server "$work" -c max_parallel_workers_per_gather=2 -c max_worker_processes=8
psql=(as_postgres "$pg_bin/psql" -X -q -h "$work" -U postgres -d postgres -v ON_ERROR_STOP=1)

# The regression SQL against its expected output, as `make installcheck`
# runs it, in a copy of the build's PGXS folder the server's user owns.
cp -r "$build_dir/postgresql/pgxs" "$work/pgxs"
chown -R postgres "$work/pgxs"
if ! as_postgres make -s -C "$work/pgxs" PG_CONFIG="$pg_bin/pg_config" PGHOST="$work" PGUSER=postgres \
    installcheck >"$work/regress.log" 2>&1; then
  cat "$work/regress.log"
  cat "$work/pgxs/regression.diffs" 2>/dev/null || true
  exit 1
fi
echo "regression: as expected"

# The cases every face shares, each through psql.
as_postgres "$pg_bin/psql" -X -q -h "$work" -U postgres -d postgres -c 'CREATE EXTENSION ambrelon'
/usr/bin/python3 "$here/shared_cases.py" "$pg_bin/psql" -X -q -h "$work" -U postgres -d postgres
as_postgres "$pg_bin/psql" -X -q -h "$work" -U postgres -d postgres -c 'DROP EXTENSION ambrelon'
echo "shared cases: as every face gives them"

# A million rows read in parallel, with the same count as PostgreSQL's own.
"${psql[@]}" <<'SQL' >"$work/plan.txt"
CREATE EXTENSION ambrelon;
CREATE TABLE big AS
  SELECT CASE i % 4 WHEN 0 THEN (i % 12 + 1) || ':' || lpad((i % 60)::text, 2, '0') || ' pm'
                    WHEN 1 THEN lpad((i % 24)::text, 2, '0') || ':' || lpad((i % 60)::text, 2, '0') || ':00'
                    WHEN 2 THEN (i % 12 + 1) || 'p' ELSE 'soon' END AS t
  FROM generate_series(1, 1000000) AS i;
ANALYZE big;
SET parallel_setup_cost = 0;
SET parallel_tuple_cost = 0;
SET min_parallel_table_scan_size = 0;
EXPLAIN (ANALYZE, COSTS OFF, TIMING OFF) SELECT count(*) FROM big WHERE ambrelon_time(t) >= '12:00';
-- PostgreSQL's own time input reads the HH:MM:SS and H:MM pm rows; the
-- Hp rows are all afternoon, the rest no time.
SELECT (SELECT count(*) FROM big WHERE ambrelon_time(t) >= '12:00') =
       (SELECT count(*) FROM big WHERE t ~ '^[0-9]+:[0-9]+' AND t::time >= '12:00') +
       (SELECT count(*) FROM big WHERE t ~ '^[0-9]+p$') AS afternoon;
SQL
grep -Eq 'Workers Launched: [1-9]' "$work/plan.txt" || { cat "$work/plan.txt"; echo "no parallel workers"; exit 1; }
grep -q '^ *t$' "$work/plan.txt" || { cat "$work/plan.txt"; echo "wrong count over a million rows"; exit 1; }
echo "parallel: $(grep -Eo 'Workers Launched: [0-9]+' "$work/plan.txt")"

# Timestamps in ISO 8601's forms, which PostgreSQL's own timestamp input
# reads: the time of day ambrelon_time takes from each with date=drop is
# the one PostgreSQL reads, to the microsecond (it rounds past that, and
# moves 24:00 to the next day: neither is written here).
"${psql[@]}" -At <<'SQL' >"$work/stamps.txt"
CREATE TABLE stamps AS
  SELECT to_char(timestamp '1970-01-01' + random() * interval '130 years',
                 (ARRAY['YYYY-MM-DD HH24:MI', 'YYYY-MM-DD"T"HH24:MI:SS', 'YYYY-MM-DD HH24:MI:SS.US',
                        'YYYY-MM-DD"T"HH24:MI:SS.MS', 'YYYYMMDD"T"HH24MISS', 'YYYY-MM-DD"T"HH24MI'])[1 + i % 6])
         || (ARRAY['', 'Z', '+05:30', ' -08', '+0100'])[1 + i / 6 % 5] AS t
  FROM generate_series(1, 100000) AS i;
SELECT count(*) FILTER (WHERE ambrelon_time(t, 'date=drop,zone=drop') IS DISTINCT FROM t::timestamp::time),
       count(*)
  FROM stamps;
SELECT t FROM stamps WHERE ambrelon_time(t, 'date=drop,zone=drop') IS DISTINCT FROM t::timestamp::time LIMIT 5;
SQL
read -r differing <"$work/stamps.txt"
[ "$differing" = "0|100000" ] || { cat "$work/stamps.txt"; echo "timestamps read otherwise than PostgreSQL reads them"; exit 1; }
echo "timestamps: 100000 as PostgreSQL reads them"

#!/usr/bin/env bash
# Ambrelon inside the databases against their own time parsing, a million
# rows each, ratios printed in one run:
#   SQLite:     ambrelon_convert(t, '3M') on the benchmark's mix against
#               time(t) on the same times in ISO form;
#   PostgreSQL: ambrelon_time(t) against t::time on the same ISO texts, in
#               a server of its own (as root: the extension is installed).
#   bash bench/sql_bench.sh [BUILD_DIR]
set -euo pipefail
build_dir=$(cd "${1:-build/native}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/postgresql/server.sh"
work=$(mktemp -d)
trap 'stop_server; rm -rf "$work"' EXIT
chmod 755 "$work"

awk -f "$here/times.awk" > "$work/mix.txt"
# The same times in ISO form, HH:MM:SS, for the databases' own parsing.
"$build_dir/ambrelon-convert" -f 3M "$work/mix.txt" > "$work/iso.txt"

seconds() { python3 -c "import sys; print(float(sys.argv[1]))" "$1"; }
ratio() { python3 -c "import sys; print(f'{float(sys.argv[1]) / float(sys.argv[2]):.2f}')" "$1" "$2"; }

# SQLite: the best of three runs of each query, as .timer reports it.
sqlite_time() {
  local query=$1 best=""
  for _ in 1 2 3; do
    local t
    t=$(printf '.load %s\n.timer on\n%s\n' "$build_dir/sqlite/ambrelon" "$query" | sqlite3 "$work/times.db" 2>&1 |
      grep -o 'real [0-9.]*' | awk '{print $2}')
    if [ -z "$best" ] || python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) < float(sys.argv[2]) else 1)" "$t" "$best"; then
      best=$t
    fi
  done
  echo "$best"
}
sqlite3 "$work/times.db" "create table mix(t text); create table iso(t text);" \
  ".import $work/mix.txt mix" ".import $work/iso.txt iso"
t_ambrelon=$(sqlite_time "select count(ambrelon_convert(t, '3M')) from mix;")
t_time=$(sqlite_time "select count(time(t)) from iso;")
echo "SQLite, 1,000,000 rows:"
echo "  ambrelon_convert(t, '3M') on the mix   $(seconds "$t_ambrelon") s"
echo "  time(t) on ISO texts                   $(seconds "$t_time") s   ambrelon is $(ratio "$t_ambrelon" "$t_time")x it"

if [ "$(id -u)" -ne 0 ] || [ ! -d "$build_dir/postgresql/pgxs" ]; then
  echo "PostgreSQL: skipped (run as root, with the extension built)"
  exit 0
fi
install_extension "$build_dir"
start_server "$work" -c max_parallel_workers_per_gather=0
psql() { as_postgres "$pg_bin/psql" -X -q -h "$work" -U postgres -d postgres "$@"; }
psql -c "CREATE EXTENSION ambrelon; CREATE TABLE iso (t text);" >/dev/null
psql -c "\\copy iso FROM '$work/iso.txt'" >/dev/null
psql -c "VACUUM ANALYZE iso" >/dev/null
# The best of three runs of each, by EXPLAIN ANALYZE's execution time.
pg_time() {
  for _ in 1 2 3; do
    psql -At -c "EXPLAIN (ANALYZE, TIMING OFF) $1" | grep -o 'Execution Time: [0-9.]*' | awk '{print $3 / 1000}'
  done | sort -g | head -1
}
t_ambrelon=$(pg_time "SELECT count(ambrelon_time(t)) FROM iso")
t_cast=$(pg_time "SELECT count(t::time) FROM iso")
echo "PostgreSQL 15, 1,000,000 rows:"
echo "  ambrelon_time(t)                       $t_ambrelon s"
echo "  t::time                                $t_cast s   ambrelon is $(ratio "$t_ambrelon" "$t_cast")x it"

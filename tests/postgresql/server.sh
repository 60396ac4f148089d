# A PostgreSQL 15 server of the caller's own, sourced by the extension's
# test and its benchmark: the extension built in a build folder installed
# where the server looks (so as root), the server in a folder of the
# caller's with a Unix socket there and no TCP port, stopped by its pid.
#   source tests/postgresql/server.sh
#   install_extension BUILD_DIR
#   start_server WORK [-c name=value]...   # then: as_postgres "$pg_bin/psql" -h "$WORK" ...
#   stop_server                            # in the caller's EXIT trap
pg_bin=/usr/lib/postgresql/15/bin
pg_pid=""

as_postgres() { runuser -u postgres -- "$@"; }

install_extension() {
  [ "$(id -u)" -eq 0 ] || { echo "run as root: the extension is installed into PostgreSQL's folders"; return 1; }
  make -s -C "$1/postgresql/pgxs" PG_CONFIG="$pg_bin/pg_config" install >/dev/null
}

start_server() {
  local work=$1
  shift
  chown postgres "$work"
  as_postgres "$pg_bin/initdb" -D "$work/data" -U postgres --auth=trust >/dev/null
  as_postgres "$pg_bin/pg_ctl" -D "$work/data" -l "$work/server.log" -w start \
    -o "-c listen_addresses='' -k $work $*" >/dev/null
  pg_pid=$(head -1 "$work/data/postmaster.pid")
}

stop_server() {
  if [ -n "$pg_pid" ] && kill -0 "$pg_pid" 2>/dev/null; then
    kill -INT "$pg_pid"
    for _ in $(seq 100); do kill -0 "$pg_pid" 2>/dev/null || break; sleep 0.1; done
  fi
}

#!/usr/bin/env bash
# A private PostgreSQL 15 server with the extension from a build, for
# trying it: nothing is installed and no system folder is written.
#   pg=$(bash scripts/pg-try.sh start [BUILD_DIR])   # prints the server's folder
#   psql -h "$pg" -U postgres -c 'CREATE EXTENSION ambrelon'
#   bash scripts/pg-try.sh stop "$pg"                # stops it by its pid, removes the folder
#
# PostgreSQL finds its extensions only in its own folders, which it finds
# from where its binary stands. So the server runs from a copy of Debian's
# PostgreSQL 15 in a temporary folder: the programs copied, the library and
# share folders linked file by file, with the extension's files added. It
# listens on a Unix socket in that folder and on no TCP port. PostgreSQL
# refuses to run as root: as root the folder is given to the `postgres`
# user, who runs the server; nothing else changes.
set -euo pipefail
pg_bin=/usr/lib/postgresql/15/bin
pg_share=/usr/share/postgresql/15
pg_lib=/usr/lib/postgresql/15/lib

usage() {
  echo "usage: $0 start [BUILD_DIR] | stop FOLDER" >&2
  exit 2
}

# Runs a command as the server's user: postgres for root, else the caller.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

start() {
  local build=${1:-$(dirname "$0")/../build/native}
  local extension=$build/postgresql/pgxs
  [ -x "$pg_bin/postgres" ] || { echo "pg-try: no PostgreSQL 15 at $pg_bin (install postgresql-15)" >&2; exit 2; }
  [ -f "$extension/ambrelon.so" ] || {
    echo "pg-try: no extension at $extension (build it: cmake --preset native && cmake --build --preset native)" >&2
    exit 2
  }
  if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then
    echo "pg-try: as root the server runs as the postgres user, and there is none" >&2
    exit 2
  fi

  local folder
  folder=$(mktemp -d "${TMPDIR:-/tmp}/ambrelon-pg.XXXXXX")
  trap 'rm -rf "$folder"' ERR
  # The layout Debian's build expects around its binaries:
  # lib/postgresql/15/{bin,lib} and share/postgresql/15.
  local bin=$folder/lib/postgresql/15/bin lib=$folder/lib/postgresql/15/lib share=$folder/share/postgresql/15
  mkdir -p "$bin" "$lib" "$share"
  # Copies, not links: PostgreSQL follows a link to its binary's real place.
  cp "$pg_bin/postgres" "$pg_bin/initdb" "$pg_bin/pg_ctl" "$bin/"
  cp -rs "$pg_lib/." "$lib/"
  cp -rs "$pg_share/." "$share/"
  # The build's files in place of any that an installed extension linked.
  rm -f "$lib"/ambrelon.so "$share"/extension/ambrelon.control "$share"/extension/ambrelon--*.sql
  cp "$extension/ambrelon.so" "$lib/"
  cp "$extension"/ambrelon.control "$extension"/ambrelon--*.sql "$share/extension/"

  [ "$(id -u)" -ne 0 ] || chown -R postgres "$folder"
  as_owner "$bin/initdb" -D "$folder/data" -U postgres --auth=trust >"$folder/initdb.log" 2>&1 ||
    { cat "$folder/initdb.log" >&2; false; }
  as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w start \
    -o "-c listen_addresses='' -k $folder" >/dev/null ||
    { cat "$folder/server.log" >&2; false; }
  trap - ERR
  echo "$folder"
}

stop() {
  local folder=$1
  [ -f "$folder/data/postmaster.pid" ] || { echo "pg-try: no server in $folder" >&2; exit 2; }
  local pid
  pid=$(head -1 "$folder/data/postmaster.pid")
  # A fast shutdown: sessions ended, nothing kept.
  kill -INT "$pid" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "pg-try: the server (pid $pid) did not stop; $folder is left" >&2
    exit 1
  fi
  rm -rf "$folder"
}

case ${1:-} in
  start) (($# <= 2)) || usage; start "${2:-}" ;;
  stop) (($# == 2)) || usage; stop "$2" ;;
  *) usage ;;
esac

#!/usr/bin/env bash
# Builds the Debian packages from BUILD_DIR (ambrelon and libambrelon-dev),
# checks what each holds, runs ambrelon-convert from a scratch folder it
# was unpacked into, and has lintian find no error or warning in either.
#   run.sh BUILD_DIR
set -euo pipefail
build_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build_dir" && cpack -B "$work/out" >/dev/null 2>&1)
program=$(ls "$work"/out/ambrelon_*.deb)
dev=$(ls "$work"/out/libambrelon-dev_*.deb)
python=$(ls "$work"/out/python3-ambrelon_*.deb 2>/dev/null || true)
sqlite=$(ls "$work"/out/sqlite3-ambrelon_*.deb 2>/dev/null || true)
postgresql=$(ls "$work"/out/postgresql-15-ambrelon_*.deb 2>/dev/null || true)
echo "packages: $(basename "$program") $(basename "$dev") ${python:+$(basename "$python")}"

# Each package holds its own part and names its licence.
check_contents() {
  local package=$1
  shift
  local contents
  contents=$(dpkg-deb -c "$package" | awk '{print $6}')
  for path in "$@"; do
    grep -qxF "$path" <<<"$contents" || { echo "missing from $(basename "$package"): $path"; exit 1; }
  done
}
check_contents "$program" ./usr/bin/ambrelon ./usr/bin/ambrelon-convert \
  ./usr/share/man/man1/ambrelon.1.gz ./usr/share/man/man1/ambrelon-convert.1.gz \
  ./usr/share/doc/ambrelon/copyright ./usr/share/doc/ambrelon/changelog.gz
check_contents "$dev" ./usr/include/ambrelon/time.h ./usr/include/ambrelon/format.h \
  ./usr/include/ambrelon/convert.h ./usr/include/ambrelon/answer.h ./usr/include/ambrelon/version.h ./usr/include/ambrelon/form.h \
  ./usr/lib/libambrelon_core.a ./usr/lib/cmake/Ambrelon/AmbrelonConfig.cmake \
  ./usr/share/doc/libambrelon-dev/copyright ./usr/share/doc/libambrelon-dev/changelog.gz
if dpkg-deb -c "$program" | grep -q '/usr/include/'; then echo "headers in the program package"; exit 1; fi
# Read whole before grep looks: grep -q ends early, and pipefail would take
# the tar it leaves writing for a failure.
copyright=$(dpkg-deb --fsys-tarfile "$dev" | tar -xO ./usr/share/doc/libambrelon-dev/copyright)
grep -q '^License: Expat' <<<"$copyright" ||
  { echo "the copyright file names no licence"; exit 1; }

if [ -n "$python" ]; then
  check_contents "$python" ./usr/lib/python3/dist-packages/ambrelon/__init__.py \
    ./usr/lib/python3/dist-packages/ambrelon/py.typed ./usr/share/doc/python3-ambrelon/copyright
  dpkg-deb -x "$python" "$work/python-root"
  imported=$(cd / && PYTHONPATH="$work/python-root/usr/lib/python3/dist-packages" /usr/bin/python3 -c \
    'import ambrelon; print(ambrelon.__file__.startswith("'"$work"'"), ambrelon.convert("8:00 pm"))')
  [ "$imported" = "True 20:00:00" ] || { echo "the packed Python module gave '$imported'"; exit 1; }
  dpkg --dry-run -i "$python" >/dev/null || { echo "python3-ambrelon would not install"; exit 1; }
fi

if [ -n "$sqlite" ]; then
  check_contents "$sqlite" "./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/sqlite3/ambrelon.so" \
    ./usr/share/doc/sqlite3-ambrelon/copyright
  dpkg-deb -x "$sqlite" "$work/sqlite-root"
  loaded=$(sqlite3 :memory: ".load $(ls "$work"/sqlite-root/usr/lib/*/sqlite3/ambrelon.so)" \
    "select ambrelon_convert('8:00 pm', '3M')")
  [ "$loaded" = "20:00:00" ] || { echo "the packed SQLite extension gave '$loaded'"; exit 1; }
fi
if [ -n "$postgresql" ]; then
  check_contents "$postgresql" ./usr/lib/postgresql/15/lib/ambrelon.so \
    ./usr/share/postgresql/15/extension/ambrelon.control ./usr/share/postgresql/15/extension/ambrelon--1.0.sql \
    ./usr/share/postgresql/15/extension/ambrelon--1.0--1.1.sql ./usr/share/postgresql/15/extension/ambrelon--1.1--1.2.sql \
    ./usr/share/postgresql/15/extension/ambrelon--1.2--1.3.sql \
    ./usr/share/doc/postgresql-15-ambrelon/copyright
fi

package=$program
dpkg-deb -x "$package" "$work/root"
output=$(printf 'a,"8:00 pm"\n' | "$work/root/usr/bin/ambrelon-convert" --csv -k 2 -f 7)
[ "$output" = 'a,"8:00:00 pm"' ] || { echo "unpacked ambrelon-convert printed '$output'"; exit 1; }
zcat "$work/root/usr/share/man/man1/ambrelon-convert.1.gz" | grep -qF '\-\-field' ||
  { echo "the packed manual page lacks --field"; exit 1; }

for package in "$program" "$dev" $python $sqlite $postgresql; do
  lintian --fail-on error,warning "$package" 2>&1 | grep -v 'root privileges' || true
  lintian --fail-on error,warning "$package" >/dev/null 2>&1 ||
    { echo "lintian reports an error or a warning in $(basename "$package")"; exit 1; }
done
echo "packages: contents, unpacked run and lintian all right"

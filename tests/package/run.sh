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
echo "packages: $(basename "$program") $(basename "$dev")"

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
dpkg-deb --fsys-tarfile "$dev" | tar -xO ./usr/share/doc/libambrelon-dev/copyright | grep -q '^License: Expat' ||
  { echo "the copyright file names no licence"; exit 1; }

package=$program
dpkg-deb -x "$package" "$work/root"
output=$(printf 'a,"8:00 pm"\n' | "$work/root/usr/bin/ambrelon-convert" --csv -k 2 -f 7)
[ "$output" = 'a,"8:00:00 pm"' ] || { echo "unpacked ambrelon-convert printed '$output'"; exit 1; }
zcat "$work/root/usr/share/man/man1/ambrelon-convert.1.gz" | grep -qF '\-\-field' ||
  { echo "the packed manual page lacks --field"; exit 1; }

for package in "$program" "$dev"; do
  lintian --fail-on error,warning "$package" 2>&1 | grep -v 'root privileges' || true
  lintian --fail-on error,warning "$package" >/dev/null 2>&1 ||
    { echo "lintian reports an error or a warning in $(basename "$package")"; exit 1; }
done
echo "packages: contents, unpacked run and lintian all right"

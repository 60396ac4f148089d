#!/usr/bin/env bash
# Builds the Debian package from BUILD_DIR, checks what it holds, runs
# ambrelon-convert from a scratch folder it was unpacked into, and has
# lintian find no error in it.
#   run.sh BUILD_DIR
set -euo pipefail
build_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build_dir" && cpack -B "$work/out" >/dev/null 2>&1)
package=$(ls "$work"/out/ambrelon_*.deb)
echo "package: $(basename "$package")"

contents=$(dpkg-deb -c "$package" | awk '{print $6}')
for path in ./usr/bin/ambrelon ./usr/bin/ambrelon-convert \
    ./usr/share/man/man1/ambrelon.1.gz ./usr/share/man/man1/ambrelon-convert.1.gz \
    ./usr/include/ambrelon/time.h ./usr/include/ambrelon/format.h ./usr/include/ambrelon/convert.h \
    ./usr/lib/libambrelon_core.a ./usr/lib/cmake/Ambrelon/AmbrelonConfig.cmake \
    ./usr/share/doc/ambrelon/copyright ./usr/share/doc/ambrelon/changelog.gz; do
  grep -qxF "$path" <<<"$contents" || { echo "missing from the package: $path"; exit 1; }
done

dpkg-deb -x "$package" "$work/root"
output=$(printf 'a,"8:00 pm"\n' | "$work/root/usr/bin/ambrelon-convert" --csv -k 2 -f 7)
[ "$output" = 'a,"8:00:00 pm"' ] || { echo "unpacked ambrelon-convert printed '$output'"; exit 1; }
zcat "$work/root/usr/share/man/man1/ambrelon-convert.1.gz" | grep -qF '\-\-field' ||
  { echo "the packed manual page lacks --field"; exit 1; }

lintian --fail-on error "$package" 2>&1 | grep -v 'root privileges' || true
lintian --fail-on error "$package" >/dev/null 2>&1 || { echo "lintian reports an error"; exit 1; }
echo "package: contents, unpacked run and lintian all right"

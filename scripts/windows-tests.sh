#!/usr/bin/env bash
# Runs the Windows builds for real: the core's unit tests and the program's
# end-to-end tests under 64-bit Wine on a private Xvfb display, and an
# inspection of the shipped 32-bit program, which this machine cannot run.
# Starts its own Wine prefix and display, and ends only what it started.
set -euo pipefail
cd "$(dirname "$0")/.."

export WINEPREFIX="$PWD/build/wine-prefix"
export WINEDEBUG=-all
# No Mono or Gecko: their installers would wait for a click.
export WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
xvfb_pid=""

cleanup() {
  "${wine%/*}/wineserver" -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

failures=0
step() {
  local name=$1
  shift
  echo "== $name"
  if "$@"; then echo "== $name: passed"; else echo "== $name: FAILED"; failures=$((failures + 1)); fi
}

# ---- the shipped 32-bit program, inspected ----
inspect_i686() {
  local exe=build/win-i686/ambrelon.exe
  local headers
  headers=$(i686-w64-mingw32-objdump -p "$exe")
  local dlls
  dlls=$(grep 'DLL Name' <<<"$headers" | awk '{print tolower($3)}' | sort | tr '\n' ' ')
  local size
  size=$(stat -c %s "$exe")
  echo "format: $(i686-w64-mingw32-objdump -f "$exe" | grep -o 'file format.*')"
  echo "$(grep -E '^Subsystem' <<<"$headers")"
  echo "imports: $dlls"
  echo "size: $size bytes"
  grep -q 'file format pei-i386' < <(i686-w64-mingw32-objdump -f "$exe") &&
    grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" &&
    [ "$dlls" = "kernel32.dll msvcrt.dll ole32.dll user32.dll " ] &&
    grep -q 'Entry 2 00000000 00000000 Resource Directory' <<<"$headers" &&
    [ "$size" -le "$size_ceiling" ]
}
# A change that bloats the program fails here.
size_ceiling=$((96 * 1024))
step "32-bit program: PE i386, GUI subsystem, system DLLs only, no resources, at most 96 KiB" inspect_i686

# ---- Wine, on its own display from the first call on: a prefix started
# without one keeps its windows off any display opened later ----
display=""
for n in $(seq 91 140); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY="$display"

mkdir -p "$WINEPREFIX"
"$wine" wineboot -i >/dev/null 2>&1 || true

step "core unit tests under Wine" "$wine" build/win-x64-tests/tests/core_tests.exe --gtest_brief=1

windows_path() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
step "program end to end under Wine" timeout 900 "$wine" build/win-x64/tests/e2e/win_driver.exe \
  "$(windows_path "$PWD/build/win-x64/ambrelon.exe")" "$(windows_path "$PWD/build/win-x64/tests/e2e/prompt_probe.exe")"

[ "$failures" -eq 0 ]

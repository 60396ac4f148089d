#!/usr/bin/env bash
# Installs what is missing, builds every preset and runs every test: the
# native and sanitizer suites, the Windows builds under Wine, the ARM build
# under qemu, the npm package in Node and the page in Chromium, and
# 45 seconds of fuzzing per fuzz target.
set -uo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh || exit 1

jobs=$(nproc)
failures=0
passes=0
step() {
  local name=$1 start=$SECONDS
  shift
  echo "==== $name"
  if "$@"; then
    passes=$((passes + 1))
    echo "==== $name: passed in $((SECONDS - start)) s"
  else
    echo "==== FAILED: $name, in $((SECONDS - start)) s"
    failures=$((failures + 1))
  fi
}

build() {
  cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j"$jobs"
}

for preset in native sanitize tsan fuzz win-i686 win-x64 win-x64-tests linux-aarch64 wasm; do
  step "build $preset" build "$preset"
done
step "tests, native" ctest --preset native -j"$jobs"
step "tests, sanitizers" ctest --preset sanitize -j"$jobs"
step "tests, ThreadSanitizer" ctest --preset tsan -j"$jobs"
step "tests, Windows" bash scripts/windows-tests.sh
step "tests, aarch64 under qemu" bash scripts/aarch64-tests.sh
step "tests, the npm package in Node" bash scripts/npm-tests.sh
step "tests, the page in Chromium" bash scripts/page-tests.sh
# Eight targets: 45 seconds each keeps the whole run within its budget.
step "fuzzing, 45 seconds per target" bash scripts/fuzz.sh 45

echo "steps: $passes passed, $failures failed"
[ "$failures" -eq 0 ]

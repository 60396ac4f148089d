#!/usr/bin/env bash
# Installs the core from BUILD_DIR into a scratch prefix, builds a separate
# consumer project against it with find_package, and checks its output.
#   run.sh BUILD_DIR [CXX_FLAGS]   (the flags the core was built with)
set -euo pipefail
build_dir=$1
cxx_flags=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
cmake -S "$here" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_CXX_FLAGS="$cxx_flags" >/dev/null
cmake --build "$work/build" >/dev/null
output=$("$work/build/consumer")
expected="-1 8 56 0 12 20:56:00 20:56 am 2"
if [ "$output" != "$expected" ]; then
  echo "consumer printed '$output', expected '$expected'"
  exit 1
fi
echo "consumer: $output"

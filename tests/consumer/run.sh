#!/usr/bin/env bash
# Installs the core from BUILD_DIR into a scratch prefix, builds a separate
# consumer project against it with find_package, and checks its output.
set -euo pipefail
build_dir=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
cmake -S "$here" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/build" >/dev/null
output=$("$work/build/consumer")
expected="-1 8 56 0 12 20:56:00 20:56 am 2"
if [ "$output" != "$expected" ]; then
  echo "consumer printed '$output', expected '$expected'"
  exit 1
fi
echo "consumer: $output"

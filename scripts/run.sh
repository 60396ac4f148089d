#!/usr/bin/env bash
# Builds the program for this machine and starts it in the terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/run -DCMAKE_BUILD_TYPE=Release -DAMBRELON_BUILD_TESTS=OFF >/dev/null
cmake --build build/run --target ambrelon -j"$(nproc)" >/dev/null
exec build/run/ambrelon "$@"

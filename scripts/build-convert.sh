#!/usr/bin/env bash
# Builds ambrelon-convert (and the program beside it) into build/convert,
# installing g++ and cmake first when they are missing.
#   bash scripts/build-convert.sh && build/convert/ambrelon-convert --help
set -euo pipefail
cd "$(dirname "$0")/.."
missing=()
for tool in g++:g++ cmake:cmake; do
  command -v "${tool%%:*}" >/dev/null || missing+=("${tool##*:}")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
cmake -S . -B build/convert -DCMAKE_BUILD_TYPE=Release -DAMBRELON_BUILD_TESTS=OFF >/dev/null
cmake --build build/convert -j"$(nproc)" >/dev/null
echo "built build/convert/ambrelon-convert"

#!/usr/bin/env bash
# Installs, with apt-get and only when missing, what building and testing
# every preset needs. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake g++ clang libclang-rt-14-dev make python3 valgrind
  libgtest-dev googletest libbenchmark-dev libmpfr-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686
  wine64 xvfb bc lintian dpkg-dev
  g++-aarch64-linux-gnu qemu-user
  python3-dev pybind11-dev python3-numpy python3-pandas python3-dask python3-distributed
  python3-pytest python3-hypothesis python3-icu mypy python3-venv python3-wheel python3-setuptools python3-pybind11
  wamerican wbritish
  sqlite3 libsqlite3-dev postgresql-15 postgresql-server-dev-15
  lld-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32 binaryen
  chromium node-typescript
)
# Node and npm for the npm package: Debian's, unless the machine has some.
command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

# The current Python stack for the Python package's tests, pinned with
# hashes: a virtual environment of Debian's Python in the build tree, made
# again whenever the lock changes.
environment=build/python-current
lock=requirements/current.txt
locked=$(sha256sum "$lock" | cut -d' ' -f1)
if [ "$(cat "$environment/locked" 2>/dev/null)" != "$locked" ]; then
  echo "installing the Python stack of $lock into $environment"
  rm -rf "$environment"
  /usr/bin/python3 -m venv "$environment"
  "$environment/bin/pip" install --quiet --require-hashes --use-pep517 -r "$lock"
  echo "$locked" >"$environment/locked"
fi

#!/usr/bin/env bash
# Installs, with apt-get and only when missing, what building and testing
# the faces you name needs; with no --only, every face and every preset.
# Safe to run again.
#   bash scripts/install-deps.sh                    # everything the tests use
#   bash scripts/install-deps.sh --only python,sql  # the filter, then these
#   bash scripts/install-deps.sh --list             # the faces and their packages
set -euo pipefail
cd "$(dirname "$0")/.."

# Each face's packages. `filter` (a compiler and CMake) comes with every
# face, since each is built from the same library.
declare -A face_packages=(
  [filter]="cmake g++ make python3"
  [tests]="valgrind libgtest-dev googletest libbenchmark-dev libmpfr-dev bc lintian dpkg-dev python3-icu wamerican wbritish"
  [python]="python3-dev pybind11-dev python3-numpy python3-pandas python3-dask python3-distributed python3-pytest python3-hypothesis mypy python3-venv python3-wheel python3-setuptools python3-pybind11"
  [sql]="sqlite3 libsqlite3-dev postgresql-15 postgresql-server-dev-15"
  [npm]="clang lld-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32 binaryen node-typescript"
  [page]="clang lld-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32 binaryen chromium"
  [windows]="g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 wine64 xvfb"
  [arm]="g++-aarch64-linux-gnu qemu-user"
  [fuzz]="clang libclang-rt-14-dev"
)
all_faces="filter tests python sql npm page windows arm fuzz"

usage() {
  echo "usage: $0 [--only FACE[,FACE...]] [--list]; faces: ${all_faces// /, }" >&2
  exit 2
}
faces=$all_faces
while (($#)); do
  case $1 in
    --only) (($# > 1)) || usage; faces="filter ${2//,/ }"; shift 2 ;;
    --only=*) faces="filter ${1#--only=}"; faces=${faces//,/ }; shift ;;
    --list)
      for face in $all_faces; do printf '%-8s %s\n' "$face" "${face_packages[$face]}"; done
      exit 0 ;;
    *) usage ;;
  esac
done

packages=()
for face in $faces; do
  [ -n "${face_packages[$face]+set}" ] || {
    echo "install-deps: no face \"$face\"; faces: ${all_faces// /, }" >&2
    exit 2
  }
  read -ra listed <<<"${face_packages[$face]}"
  packages+=("${listed[@]}")
done
# Node and npm for the npm package and the page: Debian's, unless the
# machine has some.
if [[ " $faces " == *" npm "* || " $faces " == *" page "* ]]; then
  command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)
fi

missing=()
for package in $(printf '%s\n' "${packages[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "install-deps: not root and no sudo: run it as root" >&2; exit 2; }
    sudo="sudo"
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

# The current Python stack for the Python package's tests, pinned with
# hashes: a virtual environment of Debian's Python in the build tree, made
# again whenever the lock changes.
if [[ " $faces " == *" python "* && " $faces " == *" tests "* ]]; then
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
fi

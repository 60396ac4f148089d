#!/usr/bin/env bash
# The Python package as its users build it from a clone, each in a fresh
# virtual environment with pip's default build isolation (scikit-build-core
# and pybind11 fetched from the package index): pip install . with the
# first python3 on PATH, then python -m build's sdist and wheel, each
# installed with Debian's Python; every one imported and used from outside
# the clone.
#   pip_install.sh SOURCE_DIR BUILD_PYTHON
# BUILD_PYTHON is an interpreter that has the build package.
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build_python=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The clone's files as they stand, without any build folder.
mkdir "$work/src"
(cd "$source_dir" && git ls-files --cached --others --exclude-standard -z |
  while IFS= read -r -d '' file; do [ -e "$file" ] && cp --parents "$file" "$work/src"; done; true)
version=$(sed -n 's/^project(Ambrelon VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")

check() {  # ENVIRONMENT WHAT
  local output
  output=$(cd "$work" && "$1/bin/python" -c 'import ambrelon, sys; print(ambrelon.__file__.startswith(sys.prefix), ambrelon.__version__, ambrelon.convert("8:00 pm", "%H:%M"))')
  [ "$output" = "True $version 20:00" ] || { echo "$2 printed '$output', expected 'True $version 20:00'"; exit 1; }
  echo "$2: $output"
}

python3 -m venv "$work/path"
"$work/path/bin/pip" install --quiet "$work/src"
check "$work/path" "pip install . with $(command -v python3)"

"$build_python" -m build --quiet --outdir "$work/dist" "$work/src" >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; exit 1; }
for made in "$work"/dist/ambrelon-"$version".tar.gz "$work"/dist/ambrelon-"$version"-*.whl; do
  environment=$work/env-$(basename "$made")
  /usr/bin/python3 -m venv "$environment"
  "$environment/bin/pip" install --quiet "$made"
  check "$environment" "python -m build's $(basename "$made")"
done

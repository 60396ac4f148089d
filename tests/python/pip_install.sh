#!/usr/bin/env bash
# The Python package as pip builds it from a clone: in a virtual
# environment that sees Debian's packages, with no index and no isolated
# build, then imported and used from outside the clone.
#   pip_install.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The clone's files as they stand, without any build folder.
mkdir "$work/src"
(cd "$source_dir" && git ls-files --cached --others --exclude-standard -z |
  while IFS= read -r -d '' file; do [ -e "$file" ] && cp --parents "$file" "$work/src"; done; true)
/usr/bin/python3 -m venv --system-site-packages "$work/env"
"$work/env/bin/pip" install --quiet --no-index --no-build-isolation "$work/src"
cd "$work"
output=$("$work/env/bin/python" -c 'import ambrelon, sys; print(ambrelon.__file__.startswith(sys.prefix), ambrelon.__version__, ambrelon.convert("8:00 pm", "%H:%M"))')
expected="True $(sed -n 's/^project(Ambrelon VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt") 20:00"
[ "$output" = "$expected" ] || { echo "the pip-installed package printed '$output', expected '$expected'"; exit 1; }
echo "pip install: $output"

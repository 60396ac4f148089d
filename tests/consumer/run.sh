#!/usr/bin/env bash
# Installs the core from BUILD_DIR into a scratch prefix, checks that only
# <ambrelon/...> headers were installed and that each compiles on its own,
# then builds a separate consumer project against the package with
# find_package, as C++17 and as C++20, and checks its output.
#   run.sh BUILD_DIR [CXX_FLAGS]   (the flags the core was built with)
set -euo pipefail
build_dir=$1
cxx_flags=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

strays=$(find "$prefix/include" -type f ! -path "$prefix/include/ambrelon/*")
if [ -n "$strays" ]; then
  echo "headers installed outside include/ambrelon: $strays"
  exit 1
fi
for header in "$prefix"/include/ambrelon/*.h; do
  for standard in 17 20; do
    echo "#include <ambrelon/$(basename "$header")>" |
      ${CXX:-c++} -std=c++$standard -Wall -Wextra -Werror -fsyntax-only -I"$prefix/include" -x c++ - ||
      { echo "$header does not compile alone as C++$standard"; exit 1; }
  done
done

# The installed library defines, in namespaces ambrelon::v1 and v2, only
# what the public headers declare; everything else is in ambrelon::detail.
public='ambrelon::v[12]::(ParseTime|ReadTime|ReadWordAfterTime|Describe|DescribeForm|ReadPattern|Locale::Find|Locale::Count|Locale::tag|Locale::english_name|FormatTime|FormatTimeTo|ConvertTime|ConvertTimeTo|FormatFromAnswer|TimeConverter::TimeConverter|TimeConverter::Convert|TimeConverter::ConvertTo|TimeConverter::ConvertOther|TimeConverter::ConvertedOtherBy|TimeConverter::ConvertUndated|TimeConverter::ConvertDated|TimeConverter::ConvertAfterDate|TimeConverter::ConvertLogDated|ShapeMemo::ShapeMemo|ShapeMemo::~ShapeMemo|ConverterShapeMemo::ConverterShapeMemo|TimeText::TimeText|Zone::FromAbbreviation|Zone::Abbreviation|Zone::Offset|ReadDateTime|DescribeFormAndDateOrders|FormAndDateOrders::~FormAndDateOrders|TimePattern::WritesDate)\('
strays=$(nm -C --defined-only "$prefix"/lib*/libambrelon_core.a | awk '$2 ~ /^[TDRBWVu]$/ { $1 = ""; $2 = ""; print }' |
  sed 's/^ *//' | grep '^ambrelon::' | grep -v '^ambrelon::detail::' | sed 's/\[abi:cxx11\]//' | grep -Ev "^$public" || true)
if [ -n "$strays" ]; then
  echo "symbols in namespace ambrelon that no public header declares:"
  echo "$strays"
  exit 1
fi

# The filter reaches the public headers, the shared layer of the faces,
# the rules of text and its own folder, nothing else:
# the build, not habit, keeps it on the public API.
source_dir=$(cd "$here/../.." && pwd)
if [ -f "$build_dir/compile_commands.json" ]; then
  python3 - "$build_dir/compile_commands.json" "$source_dir" "$build_dir" <<'PY'
import json, re, sys
commands, source, build = sys.argv[1:]
allowed = {f"{source}/include", f"{build}/include", f"{source}/convert", f"{source}/faces", f"{source}/text"}
bad = []
for entry in json.load(open(commands)):
    if "/convert/" not in entry["file"] or "/tests/" in entry["file"]:
        continue
    for flag, path in re.findall(r"(-I|-isystem )(\S+)", entry["command"]):
        if path not in allowed:
            bad.append((entry["file"], path))
if bad:
    sys.exit(f"ambrelon-convert compiles with include folders beyond its own: {bad}")
PY
fi

expected="1.2.0 20 56 8 8:56 pm 12:30:00 20:56:00 1"
for standard in 17 20; do
  cmake -S "$here" -B "$work/build$standard" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_STANDARD=$standard -DCMAKE_CXX_FLAGS="$cxx_flags" >/dev/null
  cmake --build "$work/build$standard" >/dev/null
  output=$("$work/build$standard/consumer")
  if [ "$output" != "$expected" ]; then
    echo "consumer (C++$standard) printed '$output', expected '$expected'"
    exit 1
  fi
  echo "consumer (C++$standard): $output"
done

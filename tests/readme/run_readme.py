"""README followed as a newcomer follows it: every fenced shell block marked
runnable is run from a fresh clone of the source's HEAD, and what it prints
on standard output is compared with the ```text block shown after it (a
block shown without one must print nothing). Each block runs on its own,
from the clone's root, under bash -e -o pipefail, with a HOME of its own.

Blocks are marked by the HTML comment on the line before them:
    <!-- runnable -->                   as root, and as a user (nobody) in a copy
    <!-- runnable as root -->           as root only: it installs packages
    <!-- runnable: reuses build/NAME... --> the build commands of the presets NAME,
                                        which this test does not repeat: the build
                                        folders it is given are copied into the clone
Blocks that name build/wasm are left out, and said so, when that build is
missing. Run as a user, the root-only blocks and the second pass are left out.

    /usr/bin/python3 tests/readme/run_readme.py SOURCE_DIR NATIVE_BUILD [WASM_BUILD]
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

MARKER = re.compile(r"^<!-- runnable(?P<kind>| as root|: reuses (?P<presets>build/[\w-]+(?: build/[\w-]+)*)) -->$")
FENCE = re.compile(r"^```(\w*)$")
USER = "nobody"
BLOCK_SECONDS = 180


def blocks(readme):
    """(line, kind, preset, code, shown) for each marked block, in order."""
    lines = readme.split("\n")
    found = []
    i = 0

    def fenced(start):
        """The language, body and end of the fenced block starting at `start`."""
        language = FENCE.match(lines[start]).group(1)
        end = start + 1
        while not lines[end].startswith("```"):
            end += 1
        return language, "\n".join(lines[start + 1:end]) + "\n", end

    while i < len(lines):
        marker = MARKER.match(lines[i])
        if marker:
            assert FENCE.match(lines[i + 1]), f"README line {i + 2}: a runnable marker without a block after it"
            language, code, end = fenced(i + 1)
            assert language == "sh", f"README line {i + 2}: a runnable block is ```sh, not ```{language}"
            shown = None
            j = end + 1
            while j < len(lines) and not lines[j].strip():
                j += 1
            if j < len(lines) and lines[j] == "```text":
                _, shown, end = fenced(j)
            presets = [p.removeprefix("build/") for p in (marker.group("presets") or "").split()]
            found.append((i + 2, marker.group("kind").strip(), presets, code, shown or ""))
            i = end
        i += 1
    return found


def relocated_copy(build, source, clone, name):
    """The build folder copied into the clone as build/NAME, its install
    scripts' paths moved with it, so that installing from it reads and
    writes the copy alone."""
    copy = os.path.join(clone, "build", name)
    # Of the tests' and benchmarks' folders, which other tests write in
    # meanwhile, only the install scripts that the top one includes.
    busy = [os.path.join(os.path.realpath(build), folder) for folder in ("tests", "bench", "Testing")]

    def ignored(folder, names):
        if not any(os.path.realpath(folder).startswith(b) for b in busy):
            return []
        return [n for n in names if n != "cmake_install.cmake" and not os.path.isdir(os.path.join(folder, n))]

    shutil.copytree(build, copy, symlinks=True, ignore=ignored)
    build, source = os.path.realpath(build), os.path.realpath(source)
    for folder, _, files in os.walk(copy):
        for file in files:
            if file == "cmake_install.cmake":
                path = os.path.join(folder, file)
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                text = text.replace(build, copy).replace(source + "/", clone + "/")
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)


def run(code, clone, home, as_user):
    script = os.path.join(home, "block.sh")
    with open(script, "w", encoding="utf-8") as f:
        f.write(code)
    command = ["bash", "-e", "-o", "pipefail", script]
    if as_user:
        command = ["runuser", "-u", USER, "--", "env", f"HOME={home}", f"TMPDIR={home}"] + command
    # Temporary folders a block makes go in its HOME, removed with it.
    environment = dict(os.environ, HOME=home, TMPDIR=home, LC_ALL="C.UTF-8")
    environment.pop("MAKEFLAGS", None)
    return subprocess.run(command, cwd=clone, env=environment, capture_output=True, text=True,
                          timeout=BLOCK_SECONDS)


def check(found, clone, work, as_user, have):
    """Runs each block the pass takes; returns the failures' descriptions."""
    who = f"as {USER}" if as_user else ("as root" if os.geteuid() == 0 else "as this user")
    failures = []
    for number, (line, kind, presets, code, shown) in enumerate(found):
        if kind.startswith(":"):
            # The builds themselves, checked once: the commands must be the
            # presets', which made the folders copied in.
            expected = "".join(f"cmake --preset {p} && cmake --build --preset {p}\n" for p in presets)
            if as_user:
                continue
            if code != expected:
                failures.append(f"README line {line}: a reused build shows {code!r}, not {expected!r}")
            else:
                print(f"README line {line}: the builds of {', '.join(presets)}, copied in")
            continue
        if kind == "as root" and (as_user or os.geteuid() != 0):
            print(f"README line {line}: left out {who} (it installs packages)")
            continue
        missing = [name for name in ("wasm",) if f"build/{name}" in code and not have[name]]
        if missing:
            print(f"README line {line}: left out {who}: no build/{missing[0]} to copy")
            continue
        home = os.path.join(work, f"home-{'user' if as_user else 'root'}-{number}")
        os.mkdir(home)
        if as_user:
            shutil.chown(home, USER)
        try:
            result = run(code, clone, home, as_user)
        except subprocess.TimeoutExpired:
            failures.append(f"README line {line}, {who}: still running after {BLOCK_SECONDS} s")
            continue
        if result.returncode != 0 or result.stdout != shown:
            failures.append(f"README line {line}, {who}: status {result.returncode}\n"
                            f"--- shown\n{shown}--- printed\n{result.stdout}--- standard error\n{result.stderr}")
        else:
            print(f"README line {line}: as shown, {who}")
    return failures


def main():
    source, native = sys.argv[1], sys.argv[2]
    wasm = sys.argv[3] if len(sys.argv) > 3 else ""
    have = {"wasm": bool(wasm) and os.path.isfile(os.path.join(wasm, "web", "index.html"))}
    work = tempfile.mkdtemp(prefix="readme-")
    try:
        os.chmod(work, 0o755)  # for the user's pass
        def fresh_clone(name):
            clone = os.path.join(work, name)
            subprocess.run(["git", "clone", "--quiet", source, clone], check=True)
            relocated_copy(native, source, clone, "native")
            if have["wasm"]:
                relocated_copy(wasm, source, clone, "wasm")
            return clone

        clone = fresh_clone("clone")
        with open(os.path.join(clone, "README.md"), encoding="utf-8") as f:
            found = blocks(f.read())
        assert found, "README marks no block runnable"
        if os.geteuid() == 0:
            user_clone = fresh_clone("user-clone")
            subprocess.run(["chown", "-R", USER, user_clone], check=True)
        failures = check(found, clone, work, False, have)
        if os.geteuid() == 0:
            failures += check(found, user_clone, work, True, have)
        for failure in failures:
            print(failure)
        return 1 if failures else 0
    finally:
        subprocess.run(["rm", "-rf", work])


if __name__ == "__main__":
    sys.exit(main())

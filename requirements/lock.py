"""Locks a requirements/*.in file: every package pip resolves for it, at an
exact version, with the hash of the file pip would install on this platform.

    /usr/bin/python3 requirements/lock.py requirements/current.in > requirements/current.txt

Resolved in a fresh virtual environment of the interpreter that runs this
script, so that nothing installed already takes part.
"""

import json
import pathlib
import subprocess
import sys
import tempfile
import venv


def resolve(requirements):
    with tempfile.TemporaryDirectory() as work:
        env = pathlib.Path(work) / "env"
        venv.create(env, with_pip=True)
        report = pathlib.Path(work) / "report.json"
        subprocess.run([env / "bin" / "pip", "install", "--quiet", "--dry-run", "--ignore-installed",
                        "--report", report, "-r", requirements], check=True)
        return json.loads(report.read_text())["install"]


def main():
    requirements = pathlib.Path(sys.argv[1])
    print(f"# Locked from {requirements.name} by lock.py for CPython "
          f"{sys.version_info.major}.{sys.version_info.minor} on Linux x86_64; install with\n"
          f"#   pip install --require-hashes -r {requirements.with_suffix('.txt').name}")
    for item in sorted(resolve(requirements), key=lambda item: item["metadata"]["name"].lower()):
        name, version = item["metadata"]["name"], item["metadata"]["version"]
        digest = item["download_info"]["archive_info"]["hashes"]["sha256"]
        print(f"{name}=={version} \\\n    --hash=sha256:{digest}")


if __name__ == "__main__":
    main()

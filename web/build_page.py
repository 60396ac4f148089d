#!/usr/bin/env python3
"""Makes the page, one file: the style, the scripts (the package's, the
reading of the filter's messages, the encodings and the cutting of a
file into pieces that the page and its worker share, and the page's own,
with the fixes it offers and the locales' letters they rank by) and the module, gzipped and in base64,
inlined, and the worker's script made a blob: URL from a text in the
page; a policy names the hashes of the inline style and script and
allows no connection.

    build_page.py SOURCE_DIR MODULE OUTPUT
"""
import base64
import gzip
import hashlib
import json
import re
import sys
from pathlib import Path


def plain_script(path):
    """An ES module of the package as a plain script: its imports gone, its
    exports made plain declarations."""
    lines = []
    for line in path.read_text().splitlines():
        if line.startswith("import "):
            continue
        lines.append(re.sub(r"^export ", "", line))
    return "\n".join(lines)


def main():
    source, module, output = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    library = "\n".join(plain_script(source / "npm" / name) for name in ("wasi.js", "core.js", "api.js"))
    library += "\n" + "\n".join((source / "web" / name).read_text() for name in ("problems.js", "encodings.js", "pieces.js"))
    worker = library + "\n" + (source / "web" / "worker.js").read_text()
    packed = base64.b64encode(gzip.compress(module.read_bytes(), 9, mtime=0)).decode()
    script = "\n".join([
        "(() => {",
        '"use strict";',
        f"const kModule = {json.dumps(packed)};",
        f"const kWorkerUrl = URL.createObjectURL(new Blob([{json.dumps(worker)}], {{ type: 'text/javascript' }}));",
        library,
        *((source / "web" / name).read_text() for name in ("locale_letters.js", "fixes.js", "page.js")),
        "})();",
    ])
    style = (source / "web" / "style.css").read_text()

    def digest(text):
        return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"

    policy = "; ".join([
        "default-src 'none'",
        f"script-src {digest(script)} 'wasm-unsafe-eval'",
        f"style-src {digest(style)}",
        "worker-src blob:",
        "base-uri 'none'",
        "form-action 'none'",
    ])
    page = (source / "web" / "index.html").read_text()
    page = page.replace("@POLICY@", policy).replace("@STYLE@", style).replace("@SCRIPT@", script)
    output.write_text(page)


if __name__ == "__main__":
    main()

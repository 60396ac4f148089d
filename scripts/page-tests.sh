#!/usr/bin/env bash
# The page's tests in headless Chromium: puppeteer-core from npm, as the
# committed lock file pins it, then node --test against the native
# filter. Needs the native and the wasm presets built; screenshots go to
# build/wasm/screenshots: phone.png and desktop.png (375 and 1280 px wide),
# fixes-phone.png and fixes-desktop.png (a Danish export with a fix offered).
set -euo pipefail
cd "$(dirname "$0")/.."
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
export AMBRELON_PAGE=$PWD/build/wasm/web/index.html
export AMBRELON_CONVERT=$PWD/build/native/ambrelon-convert
export AMBRELON_PROGRAM=$PWD/build/native/ambrelon
export AMBRELON_SCREENSHOTS=$PWD/build/wasm/screenshots
node --test tests/web/

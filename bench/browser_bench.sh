#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The page's speed in headless Chromium (see bench/browser_bench.js); builds
# the page and installs the browser test's node modules when missing.
# The explorer's keys are timed natively too, by beugung_bench (default
# build/release/beugung_bench; without it that figure is left out).
#   bench/browser_bench.sh [build/web/beugung.html [build/web/beugung-explorer.html [build/release/beugung_bench]]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
page=$(realpath "${1:-$root/build/web/beugung.html}")
explorer=$(realpath "${2:-$(dirname "$page")/beugung-explorer.html}")
native=$(realpath -m "${3:-$root/build/release/beugung_bench}")
if [ ! -f "$page" ] || [ ! -f "$explorer" ]; then
  "$root/web.sh" >/dev/null
fi
[ -d "$root/tests/browser/node_modules/playwright-core" ] ||
  (cd "$root/tests/browser" && npm ci --prefer-offline --no-audit --no-fund --loglevel=error >/dev/null)
exec timeout -k 10 240 node "$root/bench/browser_bench.js" "$page" "$explorer" "$native"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The page's speed in headless Chromium (see bench/browser_bench.js); builds
# the page and installs the browser test's node modules when missing.
#   bench/browser_bench.sh [build/web/beugung.html [build/web/beugung-explorer.html]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
page=$(realpath "${1:-$root/build/web/beugung.html}")
explorer=$(realpath "${2:-$(dirname "$page")/beugung-explorer.html}")
if [ ! -f "$page" ] || [ ! -f "$explorer" ]; then
  "$root/web.sh" >/dev/null
fi
[ -d "$root/tests/browser/node_modules/playwright-core" ] ||
  (cd "$root/tests/browser" && npm ci --prefer-offline --no-audit --no-fund --loglevel=error >/dev/null)
exec timeout -k 10 240 node "$root/bench/browser_bench.js" "$page" "$explorer"

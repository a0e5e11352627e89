#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The lesson's and the explorer's pages, the page around them (phones,
# languages, the screen's text in the document, axe-core's accessibility
# rules) and the start page beside them, in Debian's Chromium through
# playwright-core (from this folder's lock file; no browser is downloaded).
# Builds the pages and the recorder when missing. Bounded in time throughout.
# The explorer's page and the start page index.html are the ones beside the
# lesson's.
#   tests/browser/run_browser_test.sh [build/web/beugung.html [build/release/beugung-record]]
set -euo pipefail
if [ -z "${BROWSER_TEST_GUARD:-}" ]; then
  BROWSER_TEST_GUARD=1 exec timeout -k 10 300 "$0" "$@"
fi
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
page=${1:-$root/build/web/beugung.html}
recorder=${2:-$root/build/release/beugung-record}
# Relative paths are the caller's; the test itself runs in this folder.
page=$(realpath -m "$page")
explorer_page=$(dirname "$page")/beugung-explorer.html
start_page=$(dirname "$page")/index.html
recorder=$(realpath -m "$recorder")
# Node.js and npm may come from elsewhere than Debian; only what is missing
# is installed.
need=()
command -v node >/dev/null || need+=(nodejs)
command -v npm >/dev/null || need+=(npm)
command -v chromium >/dev/null || [ -x /usr/bin/chromium ] || need+=(chromium)
[ ${#need[@]} -eq 0 ] || "$root/tools/ensure_packages.sh" "${need[@]}"
if [ ! -f "$page" ] || [ ! -f "$explorer_page" ] || [ ! -f "$start_page" ]; then
  "$root/web.sh" >/dev/null
fi
if [ ! -x "$recorder" ]; then
  [ "$recorder" = "$root/build/release/beugung-record" ] || {
    echo "no recorder at $recorder" >&2
    exit 1
  }
  (cd "$root" && cmake --preset release >/dev/null &&
    cmake --build --preset release --target beugung-record -j 6 >/dev/null)
fi
cd "$here"
# playwright-core's own download step is never wanted: Chromium is Debian's.
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
# Each locked package as the lock has it, else a clean install from the lock.
stale=$(node -e "
  const lock = require('./package-lock.json').packages;
  for (const name of Object.keys(require('./package.json').dependencies)) {
    let have = null;
    try { have = require('./node_modules/' + name + '/package.json').version; } catch (e) {}
    if (have !== lock['node_modules/' + name].version) console.log(name);
  }")
if [ -n "$stale" ]; then
  npm ci --prefer-offline --no-audit --no-fund --loglevel=error >/dev/null
fi
status=0
node lesson_test.js "$page" "$recorder" || status=1
node explorer_test.js "$explorer_page" "$recorder" || status=1
node page_test.js "$page" "$explorer_page" "$recorder" || status=1
node text_test.js "$page" "$explorer_page" || status=1
node start_page_test.js "$start_page" || status=1
node audit_test.js "$page" "$explorer_page" "$start_page" || status=1
exit $status

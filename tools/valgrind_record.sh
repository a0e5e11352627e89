#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The whole automatic lesson through the recorder under valgrind, GIF and a
# picture included: no error and no byte lost, or a non-zero status.
# Usage: tools/valgrind_record.sh [RECORDER] (default build/release/beugung-record)
set -euo pipefail
cd "$(dirname "$0")/.."
recorder=${1:-build/release/beugung-record}
tools/ensure_packages.sh valgrind
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The toolkit keeps its timer table and button blocks until the end, as the
# program it stands for did: still reachable, not lost.
valgrind --quiet --error-exitcode=99 --leak-check=full \
  --errors-for-leak-kinds=definite,indirect,possible "$recorder" --gif "$out/lesson.gif" --png "40000:$out/scene.png" /a
echo "valgrind: the recorded lesson ran with no error and no leak"

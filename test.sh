#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds everything (release) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
tools/ensure_packages.sh @tools/build_packages.txt @tools/test_packages.txt
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
ctest --preset release "$@"

#!/usr/bin/env bash
# Builds the lesson (release) and starts it; arguments go to the program, e.g. ./run.sh /a
set -euo pipefail
cd "$(dirname "$0")"
tools/ensure_packages.sh $(cat tools/build_packages.txt)
cmake --preset release >/dev/null
cmake --build --preset release --target beugung -j "$(nproc)" >/dev/null
exec build/release/beugung "$@"

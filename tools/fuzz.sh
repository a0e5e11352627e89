#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the fuzz targets (preset fuzz: clang, libFuzzer, address and
# undefined-behaviour sanitizers) and runs each for SECONDS (default 60), all
# at once, with its dictionary (fuzz/dictionaries/) and the corpus kept in the
# tree (fuzz/corpus/, among them the inputs that found earlier faults) as its
# start. What a run adds goes under build/fuzz/corpus/ and grows from run to
# run; a finding is left as build/fuzz/<target>-crash-* and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
targets=(record_options toolkit_calls button_events)
tools/ensure_packages.sh @tools/build_packages.txt @tools/test_packages.txt clang-14 libclang-rt-14-dev
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]/%/_fuzz}"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$t"
  # An input that runs for 20 s is a hang, and a finding.
  "build/fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
    -dict="fuzz/dictionaries/$t.dict" -artifact_prefix="build/fuzz/$t-" \
    "build/fuzz/corpus/$t" "fuzz/corpus/$t" >"build/fuzz/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build/fuzz/$t.log")
    echo "fuzz $t: ${runs:-?} inputs in ${seconds} s, no finding"
  else
    failed=1
    echo "fuzz $t: FINDING (build/fuzz/$t.log):" >&2
    grep -E -A12 '^==[0-9]+==|^fuzz:|runtime error' "build/fuzz/$t.log" | head -40 >&2 || true
  fi
done
exit $failed

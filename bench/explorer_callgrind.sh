#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Instructions per redraw of the explorer, counted by callgrind: the explorer
# runs in the recorder on virtual time, is sent 20 keys that each change a
# value ('+' and '-' by turns, on b's row where the focus starts), and only
# what runs inside draw_values (the redraw: at the start and after each key)
# is counted, so the idle waits stay out. Printed beside the target; a miss is reported, never an error.
#   bench/explorer_callgrind.sh [PATH/TO/beugung-record]   (default: build/release)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
record=${1:-$root/build/release/beugung-record}
target=1500000
keys=20

if ! command -v valgrind >/dev/null; then
  echo "explorer_callgrind: valgrind not found, nothing measured"
  exit 0
fi
if [ ! -x "$record" ]; then
  echo "explorer_callgrind: no recorder at $record, nothing measured"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The keys from 1 s on, 100 ms apart; the run ends well after the last.
key_options=()
for ((i = 0; i < keys; i++)); do
  code=$((i % 2 == 0 ? 43 : 45))
  key_options+=(--key "$((1000 + 100 * i)):$code")
done
until_ms=$((1000 + 100 * keys + 500))

# name, then the explorer's settings
cases=(
  "slit_N200|N=200"
  "grating_K50_N200|anordnung=gitter K=50 N=200 g=20 b=4"
)

printf '%-20s %14s %14s\n' "explorer" "instr/redraw" "target"
for c in "${cases[@]}"; do
  name=${c%%|*}
  read -r -a words <<<"${c#*|}"
  out=$work/$name.out
  valgrind --tool=callgrind --callgrind-out-file="$out" --collect-atstart=no \
    "--toggle-collect=draw_values()" \
    "$record" --program explorer --until "$until_ms" "${key_options[@]}" -- "${words[@]}" \
    >"$work/$name.log" 2>&1
  total=$(sed -n 's/^summary: *//p' "$out" 2>/dev/null | head -n 1)
  if [ -z "$total" ]; then
    printf '%-20s %14s %14s  (no count: see below)\n' "$name" "-" "$target"
    tail -n 5 "$work/$name.log"
    continue
  fi
  per=$((total / (keys + 1)))
  verdict=""
  if [ "$name" = slit_N200 ] && [ "$per" -gt "$target" ]; then verdict=MISSED; fi
  if [ "$name" = slit_N200 ]; then
    printf '%-20s %14d %14d %s\n' "$name" "$per" "$target" "$verdict"
  else
    printf '%-20s %14d %14s\n' "$name" "$per" "(none)"
  fi
done
exit 0

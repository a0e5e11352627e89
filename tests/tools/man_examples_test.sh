#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs every command of each manual page's EXAMPLES section, each in an
# empty temporary directory: it must end with status 0 and leave there
# exactly the files it names (--gif FILE, --png MS:FILE), each a whole
# picture of its kind.
#   tests/tools/man_examples_test.sh PATH/TO/beugung-record PACKAGING_DIR
# The window programs cannot open a window here; their examples run in the
# recorder, which runs the same program headless with the same arguments,
# with the input a person would give to end it:
#   beugung ARGS          -> beugung-record --click 85000:50,462 -- ARGS
#       ("EXIT" at 85 s: the manual lesson ends there, the automatic one
#       has ended by itself at about 80 s, before the click)
#   beugung-explorer ARGS -> beugung-record --program explorer --key 1000:27 -- ARGS
#       (Esc after the explorer's first second)
#   beugung-record ARGS   -> beugung-record ARGS, as written
set -uo pipefail
record=$(realpath "${1:?usage: man_examples_test.sh PATH/TO/beugung-record PACKAGING_DIR}")
pages=${2:?usage: man_examples_test.sh PATH/TO/beugung-record PACKAGING_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The commands of a page's EXAMPLES section: each a line *COMMAND* up to the
# next section, scdoc's escapes undone.
examples() {
  awk '/^# /{inside = ($0 == "# EXAMPLES")} inside && /^\*.*\*$/' "$1" |
    sed -e 's/^\*//' -e 's/\*$//' -e 's/\\\(.\)/\1/g'
}

# The first bytes of a whole PNG and GIF, and a PNG's size from its header.
is_png() { [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ]; }
is_gif() { [ "$(head -c 6 "$1")" = GIF89a ] && [ "$(tail -c 1 "$1" | od -An -tx1 | tr -d ' ')" = 3b ]; }
png_size() {
  od -An -tu1 -j16 -N8 "$1" |
    awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'
}

# Runs one example: $1 the page, $2 the command as the page writes it.
run_example() {
  local page=$1 command=$2 words run output kind file status
  read -ra words <<<"$command"
  case ${words[0]} in
    beugung) run=("$record" --click "85000:50,462" -- "${words[@]:1}") ;;
    beugung-explorer) run=("$record" --program explorer --key 1000:27 -- "${words[@]:1}") ;;
    beugung-record) run=("$record" "${words[@]:1}") ;;
    *)
      fail "$page: no way to run the example '$command'"
      return
      ;;
  esac
  # What it says it writes: every --gif FILE and --png MS:FILE before "--".
  local -a outputs=()
  local i
  for ((i = 1; i < ${#words[@]}; ++i)); do
    case ${words[i]} in
      --) break ;;
      --gif) outputs+=("gif:${words[i + 1]}") ;;
      --png) outputs+=("png:${words[i + 1]#*:}") ;;
    esac
  done
  local dir=$work/run
  rm -rf "$dir"
  mkdir "$dir"
  echo "$page: $command"
  echo "    runs: beugung-record ${run[*]:1}"
  status=0
  (cd "$dir" && "${run[@]}") >"$work/out" 2>&1 || status=$?
  if [ "$status" != 0 ]; then
    fail "$page: '$command' ended with status $status: $(cat "$work/out")"
  fi
  local -a expected=()
  for output in "${outputs[@]}"; do
    kind=${output%%:*} file=${output#*:}
    expected+=("$file")
    if [ ! -s "$dir/$file" ]; then
      fail "$page: '$command' did not write $file"
    elif [ "$kind" = png ] && ! { is_png "$dir/$file" && [ "$(png_size "$dir/$file")" = 640x480 ]; }; then
      fail "$page: '$command' wrote $file, not a 640 x 480 PNG"
    elif [ "$kind" = gif ] && ! is_gif "$dir/$file"; then
      fail "$page: '$command' wrote $file, not a whole GIF"
    fi
  done
  # Nothing but what it names, and no temporary file left behind.
  local left
  left=$(cd "$dir" && find . -mindepth 1 -printf '%P\n' | sort)
  local named
  named=$(printf '%s\n' "${expected[@]}" | sed '/^$/d' | sort)
  if [ "$left" != "$named" ]; then
    fail "$page: '$command' left [${left//$'\n'/ }] where it names [${named//$'\n'/ }]"
  fi
}

count=0
for page in "$pages"/*.1.scd; do
  name=$(basename "$page" .scd)
  mapfile -t commands < <(examples "$page")
  [ ${#commands[@]} -gt 0 ] || fail "$name: no examples found"
  for command in "${commands[@]}"; do
    run_example "$name" "$command"
    count=$((count + 1))
  done
done
[ "$count" -gt 0 ] || fail "no manual pages in $pages"
if [ "$failures" -gt 0 ]; then
  echo "$failures of the checks of $count examples failed" >&2
  exit 1
fi
echo "all $count examples ran and wrote what they name"

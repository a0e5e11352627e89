#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the code of the lesson authors' guide (toolkit.md) against an
# installed toolkit alone, outside the source tree, as a reader would:
#   tools/check_guide.sh ROOT [GUIDE]
# ROOT is either a tree the packages were extracted into (or a DESTDIR
# install), with the files under ROOT/usr, or a `cmake --install --prefix
# ROOT`. GUIDE defaults to the guide installed there.
#
# The guide's fenced blocks:
#   ```cpp              a unit on its own: compiled with warnings as errors
#   ```cpp FILE.cpp     a file of the guide's program, written as FILE.cpp
#   ```cmake CMakeLists.txt   the program's CMake lines (find_package)
#   ```sh find_package  the commands that build and run it with those lines
#   ```sh pkg-config    the commands that build and run it through pkg-config
# The two command blocks run as written, each in a fresh directory holding
# the program's files; any failing command, and so a headless run that does
# not end with status 0, fails the check.
set -euo pipefail

fail() {
  echo "check_guide: $*" >&2
  exit 1
}

{ [ $# -ge 1 ] && [ $# -le 2 ]; } || fail "usage: tools/check_guide.sh ROOT [GUIDE]"
root=$(cd "$1" && pwd) || fail "no directory $1"

# The pkg-config module names the prefix it was configured for; where the
# files are is either that prefix under ROOT or ROOT itself.
pc_found=$(find "$root" -path '*/pkgconfig/tarvelin.pc' -print -quit)
[ -n "$pc_found" ] || fail "no tarvelin.pc under $root"
configured=$(sed -n 's/^prefix=//p' "$pc_found")
if [ -e "$root$configured/include/tarvelin/graphics.h" ]; then
  prefix=$root$configured
elif [ -e "$root/include/tarvelin/graphics.h" ]; then
  prefix=$root
else
  fail "no include/tarvelin/graphics.h under $root or $root$configured"
fi
guide=${2:-$prefix/share/doc/libtarvelin-dev/toolkit.md}
[ -f "$guide" ] || fail "no guide $guide"
guide=$(cd "$(dirname "$guide")" && pwd)/$(basename "$guide")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The blocks into files: units/NN.cpp, program/NAME for the named ones.
mkdir -p "$work/units" "$work/program"
awk -v units="$work/units" -v program="$work/program" '
  function bad(why) { print "check_guide: " FILENAME ":" NR ": " why > "/dev/stderr"; failed = 1; exit 1 }
  !open && /^```/ {
    info = substr($0, 4)
    n = split(info, word, " ")
    out = ""
    if (word[1] == "cpp" && n == 1) out = sprintf("%s/%02d.cpp", units, ++unit)
    else if (n == 2 && (word[1] == "cpp" || word[1] == "cmake" || word[1] == "sh")) {
      if (word[2] !~ /^[A-Za-z0-9_.-]+$/) bad("a block named " word[2])
      if (seen[word[2]]++) bad("a second block named " word[2])
      out = program "/" word[2]
    } else if (n > 2) bad("a fence with more than a name: " $0)
    open = 1
    start = NR
    # A unit names its lines in the guide, so that a compiler points there.
    if (out != "") printf "%s", (n == 1 ? sprintf("#line %d \"%s\"\n", NR + 1, FILENAME) : "") > out
    next
  }
  open && /^```$/ { if (out != "") close(out); open = 0; next }
  open && out != "" { print > out }
  END {
    if (failed) exit 1
    if (open) { print "check_guide: a block from line " start " is not closed" > "/dev/stderr"; exit 1 }
  }
' "$guide"

units=("$work"/units/*.cpp)
[ -e "${units[0]}" ] || fail "the guide holds no \`\`\`cpp block"
for name in CMakeLists.txt find_package pkg-config; do
  [ -e "$work/program/$name" ] || fail "the guide holds no block named $name"
done

# Our modules relocated to where the files are; SDL2, Xlib and libpng come
# from the system's own pkg-config path as they would for the reader.
mkdir -p "$work/pkgconfig"
for pc_file in "$(dirname "$pc_found")"/tarvelin*.pc; do
  sed "s|^prefix=.*|prefix=$prefix|" "$pc_file" >"$work/pkgconfig/$(basename "$pc_file")"
done
export PKG_CONFIG_PATH=$work/pkgconfig
export CMAKE_PREFIX_PATH=$prefix
jobs=${JOBS:-$(nproc)}

run_block() {  # WAY: the program's files and the units in a fresh directory
  local way=$1 dir=$work/$1
  mkdir -p "$dir/units"
  cp "$work"/program/* "$dir/"
  cp "${units[@]}" "$dir/units/"
  if ! (cd "$dir" && bash -euo pipefail "$way") >"$dir.log" 2>&1; then
    cat "$dir.log" >&2
    fail "the guide's \`\`\`sh $way block failed (in $guide), as shown above"
  fi
}

# find_package: the guide's CMake lines as written, then the units as an
# object library of the same package.
{
  echo
  echo "# Added by check_guide.sh: the guide's units on their own."
  printf 'add_library(guide_units OBJECT'
  for unit in "${units[@]}"; do printf ' units/%s' "$(basename "$unit")"; done
  echo ')'
  echo 'target_compile_options(guide_units PRIVATE -Wall -Wextra -Werror)'
  echo 'target_link_libraries(guide_units PRIVATE Tarvelin::interaction Tarvelin::window Tarvelin::pictures)'
} >>"$work/program/CMakeLists.txt"
CMAKE_BUILD_PARALLEL_LEVEL=$jobs run_block find_package

# pkg-config: the guide's commands as written, then each unit compiled
# with the modules' flags.
sed -i '/^# Added by check_guide.sh/,$d' "$work/program/CMakeLists.txt"
run_block pkg-config
cflags=$(pkg-config --cflags tarvelin-window tarvelin-pictures)
for unit in "${units[@]}"; do
  # shellcheck disable=SC2086 # the flags are words
  c++ -std=c++20 -Wall -Wextra -Werror $cflags -c "$unit" -o "$work/pkg-config/units/$(basename "$unit" .cpp).o" ||
    fail "unit $(basename "$unit") of $guide does not compile through pkg-config (see above)"
done
echo "check_guide: ${#units[@]} units and the guide's program built with find_package and pkg-config, run headless"

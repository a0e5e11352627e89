#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Writes explorer/cie1931_table.cpp: the CIE 1931 2-degree observer's
# colour-matching functions from 380 to 750 nm every 5 nm, copied digit for
# digit from colord-data's table, and the equal-energy white spectrum made
# from them, in the repository's format. colord-data and clang-format are
# among tools/build_packages.txt.
#   tools/make_cie_table.sh [PATH/TO/CIE1931-2deg-XYZ.cmf]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmf=${1:-/usr/share/colord/cmf/CIE1931-2deg-XYZ.cmf}
out=$root/explorer/cie1931_table.cpp
[ -r "$cmf" ] || { echo "make_cie_table: cannot read $cmf (package colord-data)" >&2; exit 1; }

LC_ALL=C awk -v first=380 -v last=750 -v step=5 '
  # The file is CGATS: the field names (SPEC_360 ...) between BEGIN_ and
  # END_DATA_FORMAT, then one data row each for x-bar, y-bar and z-bar.
  $1 == "BEGIN_DATA_FORMAT" { in_format = 1; next }
  $1 == "END_DATA_FORMAT" { in_format = 0; next }
  in_format { for (i = 1; i <= NF; ++i) field[++fields] = $i; next }
  $1 == "BEGIN_DATA" { in_data = 1; next }
  $1 == "END_DATA" { in_data = 0; next }
  in_data && NF > 0 {
    ++sets
    if (NF != fields) { print "make_cie_table: a data row of " NF " fields, not " fields > "/dev/stderr"; exit 1 }
    for (i = 1; i <= NF; ++i) value[sets, field[i]] = $i
  }
  END {
    if (sets != 3) { print "make_cie_table: " sets " data rows, not 3" > "/dev/stderr"; exit 1 }
    for (nm = first; nm <= last; nm += step) {
      key = "SPEC_" nm
      if (!((1, key) in value)) { print "make_cie_table: no column " key > "/dev/stderr"; exit 1 }
      sum_y += value[2, key]
    }
    print "// SPDX-License-Identifier: GPL-2.0-or-later"
    print "// Written by tools/make_cie_table.sh; change that, not this."
    print "// The CIE 1931 2-degree standard observer (CIE 015), as shipped in"
    print "// colord-data'"'"'s CIE1931-2deg-XYZ.cmf: the colour-matching functions x-bar,"
    print "// y-bar, z-bar from " first " to " last " nm every " step " nm; and white light of equal"
    print "// energy per nm, each row divided by the sum of all rows'"'"' y-bar."
    print "#include \"explorer/light_colour.h\""
    print ""
    print "const cmf_row cie1931_cmf[CMF_ROWS] = {"
    for (nm = first; nm <= last; nm += step) {
      key = "SPEC_" nm
      printf "    {%s, %s, %s},  // %d nm\n", value[1, key], value[2, key], value[3, key], nm
    }
    print "};"
    print ""
    print "const spectral_sample white_spectrum[WHITE_SAMPLES] = {"
    for (nm = first; nm <= last; nm += step) {
      key = "SPEC_" nm
      printf "    {%d, %.12g, %.12g, %.12g},\n", nm, value[1, key] / sum_y, value[2, key] / sum_y,
             value[3, key] / sum_y
    }
    print "};"
  }' "$cmf" | clang-format --style="file:$root/.clang-format" --assume-filename=cie1931_table.cpp >"$out.tmp"
mv "$out.tmp" "$out"

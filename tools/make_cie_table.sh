#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Writes explorer/optics/cie1931_table.cpp: the CIE 1931 2-degree observer's
# colour-matching functions from 380 to 750 nm every 5 nm, copied digit for
# digit from colord-data's table, and white light of the D65 daylight
# spectrum made from them and colord-data's CIE-D65.sp, in the repository's
# format. colord-data and clang-format are among tools/test_packages.txt.
#   tools/make_cie_table.sh [PATH/TO/CIE1931-2deg-XYZ.cmf [PATH/TO/CIE-D65.sp]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmf=${1:-/usr/share/colord/cmf/CIE1931-2deg-XYZ.cmf}
d65=${2:-/usr/share/colord/illuminant/CIE-D65.sp}
out=$root/explorer/optics/cie1931_table.cpp
for f in "$cmf" "$d65"; do
  [ -r "$f" ] || { echo "make_cie_table: cannot read $f (package colord-data)" >&2; exit 1; }
done

LC_ALL=C awk -v first=380 -v last=750 -v step=5 '
  # The files are CGATS: the field names (SPEC_360 ...) between BEGIN_ and
  # END_DATA_FORMAT, then the data rows: x-bar, y-bar and z-bar in the first
  # file, the spectral power in the second (set 4 here).
  FNR == 1 { fields = 0 }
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
    if (sets != 4) { print "make_cie_table: " sets " data rows, not 3 and 1" > "/dev/stderr"; exit 1 }
    for (nm = first; nm <= last; nm += step) {
      key = "SPEC_" nm
      if (!((1, key) in value) || !((4, key) in value)) { print "make_cie_table: no column " key > "/dev/stderr"; exit 1 }
      sum_y += value[4, key] * value[2, key]
    }
    print "// SPDX-License-Identifier: GPL-2.0-or-later"
    print "// Written by tools/make_cie_table.sh; change that, not this."
    print "// The CIE 1931 2-degree standard observer (CIE 015), as shipped in"
    print "// colord-data'"'"'s CIE1931-2deg-XYZ.cmf: the colour-matching functions x-bar,"
    print "// y-bar, z-bar from " first " to " last " nm every " step " nm; and white light of"
    print "// the D65 daylight spectrum (CIE-D65.sp of the same package): each row times"
    print "// the spectral power there, divided by the sum over all rows of power times y-bar."
    print "#include \"light_colour.h\""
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
      p = value[4, key] / sum_y
      printf "    {%d, %.12g, %.12g, %.12g},\n", nm, p * value[1, key], p * value[2, key],
             p * value[3, key]
    }
    print "};"
  }' "$cmf" "$d65" | clang-format --style="file:$root/.clang-format" --assume-filename=cie1931_table.cpp >"$out.tmp"
mv "$out.tmp" "$out"

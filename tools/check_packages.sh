#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds both Debian packages, checks them with lintian, extracts them into a
# temporary root and there runs the programs, validates the menu entries and
# the AppStream data, follows the start page's links to the pages for the
# browser, and builds the example lesson page shipped in
# libtarvelin-dev against that root alone, once with find_package and once
# with pkg-config, and runs it headless to its end; then the code of the
# lesson authors' guide shipped there, the same two ways (check_guide.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$(pwd)
tools/ensure_packages.sh lintian desktop-file-utils appstream libxml2-utils
mapfile -t debs < <(./package.sh)
programs_deb=$(printf '%s\n' "${debs[@]}" | grep '/beugung_[^/]*\.deb$')
dev_deb=$(printf '%s\n' "${debs[@]}" | grep '/libtarvelin-dev_[^/]*\.deb$')

fail() {
  echo "check_packages: $*" >&2
  exit 1
}

for deb in "$programs_deb" "$dev_deb"; do
  lintian --fail-on error,warning "$deb" || fail "lintian reports errors or warnings in $deb"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
mkdir -p "$root" "$work/empty"
dpkg-deb -x "$programs_deb" "$root"
dpkg-deb -x "$dev_deb" "$root"

if grep -rl -- "$tree" "$root"; then
  fail "the files above name the source or build tree $tree"
fi
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
expected=(usr/bin/beugung-record usr/share/man/man1/beugung-record.1.gz
  usr/share/doc/beugung/copyright usr/share/doc/libtarvelin-dev/copyright
  usr/share/doc/beugung/README.md usr/share/doc/beugung/docs/administration.md
  usr/share/doc/beugung/docs/scene1.png usr/share/doc/libtarvelin-dev/toolkit.md
  usr/include/tarvelin/graphics.h "usr/lib/$multiarch/cmake/Tarvelin/TarvelinConfig.cmake"
  "usr/lib/$multiarch/pkgconfig/tarvelin.pc"
  usr/share/beugung/web/index.html usr/share/beugung/web/beugung.html
  usr/share/beugung/web/beugung-explorer.html)
for program in beugung beugung-explorer; do
  expected+=("usr/bin/$program" "usr/share/man/man1/$program.1.gz")
  for size in 16 24 32 48 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x$size/apps/$program.png")
  done
  expected+=("usr/share/icons/hicolor/scalable/apps/$program.svg")
done
for f in "${expected[@]}"; do
  [ -e "$root/$f" ] || fail "$f is missing from the packages"
done
# Each icon is a picture of its directory's size, the scalable one an SVG.
for icon in "$root"/usr/share/icons/hicolor/*x*/apps/*.png; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "${width}x$height" = "$size" ] || fail "$icon is ${width}x$height"
done
for icon in "$root"/usr/share/icons/hicolor/scalable/apps/*.svg; do
  xmllint --noout "$icon" || fail "$icon is not well-formed XML"
  grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$icon" || fail "$icon is not an SVG"
done
# The start page's links lead to the pages beside it: each address without
# its query names an installed file (the language switch's, a bare query,
# stays on the start page), and the lesson, the automatic lesson and the
# explorer are among them.
web=$root/usr/share/beugung/web
mapfile -t links < <(grep -o 'href="[^"]*"' "$web/index.html" | sed -e 's/^href="//' -e 's/"$//')
for link in "${links[@]}"; do
  file=${link%%[?#]*}
  [ -z "$file" ] || [ -f "$web/$file" ] ||
    fail "the start page links $link, but /usr/share/beugung/web/$file is not installed"
done
for link in beugung.html 'beugung.html?/a' beugung-explorer.html; do
  printf '%s\n' "${links[@]}" | grep -qxF -- "$link" || fail "the start page has no link to $link"
done

entries=("$root"/usr/share/applications/*.desktop)
[ ${#entries[@]} -eq 2 ] || fail "${#entries[@]} menu entries instead of two"

# The programs, from an empty directory: nothing of the tree is at hand.
cd "$work/empty"
help=$(env -u DISPLAY "$root/usr/bin/beugung" /h) || fail "beugung /h ended with status $?"
grep -q 'Parameters: /a : Automatic mode' <<<"$help" || fail "beugung /h printed: $help"
help=$(env -u DISPLAY "$root/usr/bin/beugung-explorer" /h) ||
  fail "beugung-explorer /h ended with status $?"
grep -q 'Experimentierfeld' <<<"$help" || fail "beugung-explorer /h printed: $help"
"$root/usr/bin/beugung-record" -- /a || fail "beugung-record -- /a ended with status $?"
"$root/usr/bin/beugung-record" --program explorer --key 1500:27 ||
  fail "beugung-record --program explorer ended with status $?"

# Not even a hint: desktop-file-validate's hints and warnings leave the
# status 0, so its output counts.
for entry in "${entries[@]}"; do
  said=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects $entry: $said"
  [ -z "$said" ] || fail "desktop-file-validate on $entry: $said"
done
# The menu's and AppStream's English names are the windows' English titles,
# as the programs' catalogs give them: id:catalog:German title.
english_title() {
  awk -v id="msgid \"$2\"" '$0 == id { getline; sub(/^msgstr "/, ""); sub(/"$/, ""); print }' "$1"
}
for program in "org.beugung.Beugung:po/lesson-title/en.po:Beugung am Spalt" \
  "org.beugung.Beugung.Explorer:po/explorer-console/en.po:Beugung – Experimentierfeld"; do
  IFS=: read -r id catalog german <<<"$program"
  title=$(english_title "$tree/$catalog" "$german")
  [ -n "$title" ] || fail "$catalog translates no \"$german\""
  grep -qxF "Name[en]=$title" "$root/usr/share/applications/$id.desktop" ||
    fail "$id.desktop has no Name[en]=$title, the window's English title"
  grep -qF "<name xml:lang=\"en\">$title</name>" "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "$id.metainfo.xml has not the window's English title $title"
done
for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
done

# The example as a lesson author gets it, built on the extracted package.
example=$root/usr/share/doc/libtarvelin-dev/examples/lesson_page
cmake -S "$example" -B "$work/example-cmake" -DCMAKE_PREFIX_PATH="$root/usr" >/dev/null
cmake --build "$work/example-cmake" -j "${JOBS:-$(nproc)}" >/dev/null
"$work/example-cmake/lesson_page_headless" || fail "the example (find_package) ended with status $?"

# pkg-config: the .pc files name /usr; the sysroot moves them into the root.
cp -r "$example" "$work/example-make"
PKG_CONFIG_SYSROOT_DIR=$root PKG_CONFIG_PATH=$root/usr/lib/$multiarch/pkgconfig \
  make -C "$work/example-make" -j "${JOBS:-$(nproc)}" all check >/dev/null ||
  fail "the example (pkg-config) failed"

# The guide as the package ships it: its code builds and its program runs.
"$tree/tools/check_guide.sh" "$root" || fail "the guide's code failed on the packages"
echo "check_packages: both packages built, checked and used"

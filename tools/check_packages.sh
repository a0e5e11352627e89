#!/usr/bin/env bash
# Builds both Debian packages, checks them with lintian, extracts them into a
# temporary root and there runs the programs, validates the desktop entry and
# the AppStream data, and builds the example lesson page shipped in
# libtarvelin-dev against that root alone, once with find_package and once
# with pkg-config, and runs it headless to its end.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$(pwd)
tools/ensure_packages.sh lintian desktop-file-utils appstream
mapfile -t debs < <(./package.sh)
programs_deb=$(printf '%s\n' "${debs[@]}" | grep '/beugung_[^/]*\.deb$')
dev_deb=$(printf '%s\n' "${debs[@]}" | grep '/libtarvelin-dev_[^/]*\.deb$')

fail() {
  echo "check_packages: $*" >&2
  exit 1
}

for deb in "$programs_deb" "$dev_deb"; do
  lintian --fail-on error "$deb" ||
    fail "lintian reports errors in $deb"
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
for f in usr/bin/beugung usr/bin/beugung-record usr/share/man/man1/beugung.1.gz \
  usr/share/man/man1/beugung-record.1.gz usr/share/icons/hicolor/48x48/apps/beugung.png \
  usr/share/icons/hicolor/128x128/apps/beugung.png usr/share/icons/hicolor/256x256/apps/beugung.png \
  usr/share/doc/beugung/copyright usr/include/tarvelin/graphics.h \
  usr/lib/x86_64-linux-gnu/cmake/Tarvelin/TarvelinConfig.cmake; do
  [ -e "$root/${f/x86_64-linux-gnu/$(dpkg-architecture -qDEB_HOST_MULTIARCH)}" ] ||
    fail "$f is missing from the packages"
done

# The programs, from an empty directory: nothing of the tree is at hand.
cd "$work/empty"
help=$(env -u DISPLAY "$root/usr/bin/beugung" /h) || fail "beugung /h ended with status $?"
grep -q 'Parameters: /a : Automatic mode' <<<"$help" || fail "beugung /h printed: $help"
"$root/usr/bin/beugung-record" -- /a || fail "beugung-record -- /a ended with status $?"

desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml

# The example as a lesson author gets it, built on the extracted package.
example=$root/usr/share/doc/libtarvelin-dev/examples/lesson_page
cmake -S "$example" -B "$work/example-cmake" -DCMAKE_PREFIX_PATH="$root/usr" >/dev/null
cmake --build "$work/example-cmake" -j "${JOBS:-$(nproc)}" >/dev/null
"$work/example-cmake/lesson_page_headless" || fail "the example (find_package) ended with status $?"

# pkg-config: the .pc files name /usr; the sysroot moves them into the root.
cp -r "$example" "$work/example-make"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
PKG_CONFIG_SYSROOT_DIR=$root PKG_CONFIG_PATH=$root/usr/lib/$multiarch/pkgconfig \
  make -C "$work/example-make" -j "${JOBS:-$(nproc)}" all check >/dev/null ||
  fail "the example (pkg-config) failed"
echo "check_packages: both packages built, checked and used"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# tools/ensure_packages.sh against stand-ins for dpkg-query, id, sudo and
# apt-get: what it says and its status when everything is there, when it
# cannot install, when apt-get fails and when it installs, and the names it
# reads from a list file (@FILE).
set -uo pipefail
helper="$(cd "$(dirname "$0")/../.." && pwd)/tools/ensure_packages.sh"
shims=$(mktemp -d)
trap 'rm -rf "$shims"' EXIT

# "present" is installed, anything else is not.
cat >"$shims/dpkg-query" <<'SH'
#!/bin/sh
for last; do :; done
[ "$last" = present ] && echo "install ok installed" && exit 0
exit 1
SH
# shellcheck disable=SC2016  # expanded by the stand-in when it runs
printf '#!/bin/sh\necho "$FAKE_UID"\n' >"$shims/id"
# sudo wants a password: without one (-n) it fails; at a terminal it asks.
cat >"$shims/sudo" <<'SH'
#!/bin/sh
[ "$1" = -n ] && exit 1
echo "[sudo] password:" >/dev/tty
exec "$@"
SH
cat >"$shims/apt-get" <<'SH'
#!/bin/sh
[ "$1" = update ] && exit 0
[ "$FAKE_APT" = 0 ] && exit 0
echo "E: Unable to locate package missing"
exit 100
SH
chmod +x "$shims"/*
# A list over two lines, the last one without its newline.
lists=$shims/lists
mkdir "$lists"
printf 'present\nmissing other' >"$lists/packages.txt"

passed=0
failed=0
check() {  # name, uid, apt status, expected status, expected text, packages...
  local name=$1 uid=$2 apt=$3 want_status=$4 want=$5
  shift 5
  local text status
  text=$(PATH="$shims:/usr/bin:/bin" FAKE_UID=$uid FAKE_APT=$apt bash "$helper" "$@" 2>&1)
  status=$?
  if [ "$status" = "$want_status" ] && [ "$text" = "$want" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAILED %s: status %s (want %s)\n--- said:\n%s\n--- want:\n%s\n' \
      "$name" "$status" "$want_status" "$text" "$want" >&2
  fi
}

check "all present" 0 0 0 "" present
check "not root, no sudo" 1000 0 1 "Missing Debian packages: missing
They cannot be installed from here: not root, and sudo is not available without a password.
Install them with: sudo apt-get install missing" present missing
check "apt-get fails" 0 100 1 "Missing Debian packages: missing; installing them with apt-get as root
E: Unable to locate package missing
apt-get could not install: missing (its messages are above)" missing
check "installed" 0 0 0 "Missing Debian packages: missing; installing them with apt-get as root
Installed: missing" missing present
check "list file" 0 0 0 "Missing Debian packages: missing other extra; installing them with apt-get as root
Installed: missing other extra" "@$lists/packages.txt" extra
check "no list file" 0 0 1 "No package list $lists/none.txt" present "@$lists/none.txt"

# At a terminal, sudo may ask for the password: the packages are installed
# (the stand-in asks for update and install; sudo itself asks once).
if command -v script >/dev/null 2>&1; then
  text=$(PATH="$shims:/usr/bin:/bin" FAKE_UID=1000 FAKE_APT=0 \
    script -qec "bash '$helper' missing" /dev/null 2>&1 | tr -d '\r')
  want="Missing Debian packages: missing; installing them with apt-get through sudo, which asks for your password
[sudo] password:
[sudo] password:
Installed: missing"
  if [ "$text" = "$want" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAILED at a terminal\n--- said:\n%s\n--- want:\n%s\n' "$text" "$want" >&2
  fi
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

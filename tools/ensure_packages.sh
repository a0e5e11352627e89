#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages named on the command line that are missing:
# directly as root, through sudo otherwise (asking for the password when
# sudo wants one and a terminal is there). Says which packages it installs
# and how, and when it cannot, why and what to run instead. An argument
# @FILE stands for the names in FILE (tools/*_packages.txt), separated by
# blanks or lines, so that callers need not split a list themselves.
set -euo pipefail
packages=()
for arg in "$@"; do
  if [[ $arg != @* ]]; then
    packages+=("$arg")
    continue
  fi
  list=${arg#@}
  if [ ! -r "$list" ]; then
    echo "No package list $list" >&2
    exit 1
  fi
  while read -ra names || [ ${#names[@]} -gt 0 ]; do
    packages+=("${names[@]}")
  done <"$list"
done
missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  as=()
  how="as root"
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  as=(sudo)
  how="through sudo"
elif command -v sudo >/dev/null 2>&1 && [ -t 0 ] && [ -t 2 ]; then
  # Someone at a terminal: sudo asks them for the password there.
  as=(sudo)
  how="through sudo, which asks for your password"
else
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "They cannot be installed from here: not root, and sudo is not available without a password." >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Missing Debian packages: ${missing[*]}; installing them with apt-get $how" >&2
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! "${as[@]}" apt-get update -qq >"$log" 2>&1 ||
  ! "${as[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >>"$log" 2>&1; then
  cat "$log" >&2
  echo "apt-get could not install: ${missing[*]} (its messages are above)" >&2
  exit 1
fi
echo "Installed: ${missing[*]}" >&2

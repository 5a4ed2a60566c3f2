#!/usr/bin/env bash
# Shared by ./play and ./test: install the Debian packages that are missing,
# then configure the build tree. Sourced, so it sets BUILD_DIR for the caller.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

missing=()
while read -r pkg; do
  pkg="${pkg%%#*}"; pkg="${pkg//[[:space:]]/}"
  [ -n "$pkg" ] || continue
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done < "$ROOT/debian-packages.txt"

if [ "${#missing[@]}" -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # A fresh machine has empty package lists; apt-get install finds nothing without them.
    if [ -z "$(ls -A /var/lib/apt/lists 2>/dev/null | grep -v -e '^lock$' -e '^partial$' -e '^auxfiles$')" ]; then
      apt-get update -q
    fi
    apt-get install -y -q --no-install-recommends "${missing[@]}" || {
      apt-get update -q
      apt-get install -y -q --no-install-recommends "${missing[@]}"
    }
  else
    echo "These packages are missing. Install them with:"
    echo "sudo apt-get install ${missing[*]}"
    exit 1
  fi
fi

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi

#!/usr/bin/env bash
# Prints the project's version, the one CMakeLists.txt gives in project(... VERSION ...): the
# program's --version, its metainfo and the Debian package all take it from there.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(.* VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "No version in CMakeLists.txt's project()." >&2; exit 1; }
echo "$version"

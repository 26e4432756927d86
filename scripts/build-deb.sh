#!/usr/bin/env bash
# Builds the Debian package, quarvento_<version>_<arch>.deb, in the source folder, with Debian's
# own tools (dpkg-buildpackage and debhelper, the recipe in debian/). The build runs on a copy of
# the sources in build-deb/, so the tree keeps no trace of it and nothing is written beside it.
# The version is the project's own, from CMakeLists.txt; the copy's debian/changelog is written
# with it.
#
#   scripts/build-deb.sh [jobs]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc 2>/dev/null || echo 2)}

version=$(scripts/version.sh)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
maintainer=$(sed -n 's/^Maintainer: //p' debian/control)
package=quarvento_${version}_${arch}.deb
stage=build-deb
copy=$stage/quarvento-$version

rm -rf "$stage"
mkdir -p "$copy"
# The sources as git sees them (committed or not, less what .gitignore leaves out); outside a
# git checkout, everything but the build folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
        tar --null -T - -cf - | tar -xf - -C "$copy"
else
    tar --exclude='./build*' --exclude='./*.deb' -cf - . | tar -xf - -C "$copy"
fi

# The release's date: the last commit's, so that the same sources give the same package.
date=$(git log -1 --format=%cD 2>/dev/null || date -R)
cat >"$copy/debian/changelog" <<EOF
quarvento ($version) unstable; urgency=medium

  * Quarvento $version.

 -- $maintainer  $date
EOF

(cd "$copy" && dpkg-buildpackage --build=binary --no-sign -j"$jobs")
cp "$stage/$package" .
echo "Built $package"

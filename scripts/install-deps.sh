#!/usr/bin/env bash
# Installs the Debian packages Quarvento needs to build, test and run, if any are missing.
set -euo pipefail

packages=(
    cmake make g++ clang-format
    qt6-base-dev qt6-translations-l10n libqt6svg6
    libbenchmark-dev
    fonts-liberation2 fonts-dejavu-core
)
[ "${1:-}" = "--with-screens" ] && packages+=(xvfb xauth x11-apps imagemagick)
# scripts/fuzz.sh: libFuzzer comes with clang's runtime libraries.
[ "${1:-}" = "--with-fuzz" ] && packages+=(clang libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installo i pacchetti mancanti: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    echo "Servono i permessi di root (o sudo) per installare: ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

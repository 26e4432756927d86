#!/usr/bin/env bash
# The Debian package that `make deb` built: every file in its place and nothing else, the
# dependencies computed, the version the project's, the desktop entry and the metainfo valid,
# the manual page rendering with every option of --help, and lintian with no error and no
# warning (an override only with its reason beside it).
#
#   tests/tst_pacchetto.sh <source folder>      (make deb-test builds the package, then runs it)
set -uo pipefail

src=$(cd "${1:?usage: tst_pacchetto.sh <source folder>}" && pwd)
version=$("$src/scripts/version.sh") || exit 1
deb=$src/quarvento_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb
[ -f "$deb" ] || { echo "FAIL: no $deb: run make deb first"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0 failed=0

# check <what> <command...>: the command's output is shown when it fails.
check() {
    local what=$1 output
    shift
    if output=$("$@" 2>&1); then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $what"
        [ -z "$output" ] || printf '%s\n' "$output" | sed 's/^/    /'
    fi
}

field() { dpkg-deb --field "$deb" "$1"; }
root=$work/root
dpkg-deb --extract "$deb" "$root"
metainfo=usr/share/metainfo/invalid.quarvento.Quarvento.metainfo.xml

# Every file, and no other.
expected="usr/bin/quarvento
usr/share/applications/quarvento.desktop
usr/share/doc/quarvento/changelog.gz
usr/share/doc/quarvento/copyright
usr/share/icons/hicolor/scalable/apps/quarvento.svg
usr/share/man/man1/quarvento.1.gz
$metainfo
usr/share/mime/packages/quarvento.xml"
files=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
check "the package holds exactly the program and its files" \
    diff <(printf '%s\n' "$expected" | LC_ALL=C sort) <(printf '%s\n' "$files")
check "the program is executable" test -x "$root/usr/bin/quarvento"

# The fields: the project's version; libraries found by dpkg-shlibdeps, not written by hand.
check "the package's version is the project's ($version)" test "$(field Version)" = "$version"
check "the package's changelog is of this version" \
    bash -c "zcat '$root/usr/share/doc/quarvento/changelog.gz' | head -1 | grep -F 'quarvento ($version)'"
depends=$(field Depends)
check "Depends holds Qt's libraries, computed: $depends" \
    bash -c "[[ '$depends' == *libqt6widgets6* && '$depends' == *libc6* && '$depends' != *'\$'* ]]"
check "Wayland's platform plugin comes along" bash -c "[[ '$(field Recommends)' == *qt6-wayland* ]]"
check "the program built for the package says its version" \
    test "$("$root/usr/bin/quarvento" --version)" = "Quarvento versione $version"

# The desktop's files.
check "desktop-file-validate passes" desktop-file-validate "$root/usr/share/applications/quarvento.desktop"
check "appstreamcli validate passes" appstreamcli validate --no-net "$root/$metainfo"
check "the metainfo's release is the project's version" \
    grep -F "<release version=\"$version\"" "$root/$metainfo"
check "the metainfo names the desktop entry" \
    grep -F '<launchable type="desktop-id">quarvento.desktop</launchable>' "$root/$metainfo"
screenshots=$(sed -n 's|.*<image>[^<]*/\(docs/screenshots/[^<]*\)</image>.*|\1|p' "$root/$metainfo")
check "the metainfo shows screenshots" test -n "$screenshots"
for s in $screenshots; do
    check "the screenshot $s is in the source folder" test -f "$src/$s"
done
check "the MIME type takes .mag files" \
    grep -F '<glob pattern="*.mag"/>' "$root/usr/share/mime/packages/quarvento.xml"

# The manual page renders without a warning, with its sections and every option of --help.
man_page=$root/usr/share/man/man1/quarvento.1.gz
rendered=$work/quarvento.txt
check "man -l renders the manual page without a warning" bash -c \
    "MANWIDTH=100 man --warnings -l '$man_page' 2>'$work/man.err' | col -b >'$rendered' &&
     test ! -s '$work/man.err' || { cat '$work/man.err'; false; }"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES; do
    check "the manual page has $section" grep -qx "$section" "$rendered"
done
options=$("$root/usr/bin/quarvento" --help | sed -n 's/^  \(-[^ ]*\(, -[^ ]*\)*\) .*/\1/p')
check "--help lists options" test -n "$options"
while IFS= read -r option; do
    check "the manual page explains $option" grep -qF -- "$option" "$rendered"
done <<<"$options"
for code in 0 1 2; do
    check "the manual page gives exit status $code" \
        bash -c "sed -n '/^EXIT STATUS/,/^[A-Z]/p' '$rendered' | grep -qE '^ +$code( |\$)'"
done

# lintian: no error, no warning. An override says why on the line before it.
check "lintian reports no error and no warning" \
    lintian --fail-on error,warning "$deb"
for overrides in "$src"/debian/*lintian-overrides; do
    [ -e "$overrides" ] || continue
    check "every override in $(basename "$overrides") has its reason" awk '
        /^[^#[:space:]]/ && previous !~ /^# ./ { print "no reason: " $0; bad = 1 }
        { previous = $0 } END { exit bad }' "$overrides"
done

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]

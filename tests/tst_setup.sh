#!/usr/bin/env bash
# The set-up a newcomer meets: scripts/install-deps.sh as root, through sudo, without sudo and
# refused by sudo, and scripts/check-display.sh with and without a display. The scripts run on
# a PATH of stand-ins for id, dpkg-query, sudo and apt-get that record what they were asked;
# nothing is installed and nothing is fetched.
#
#   tests/tst_setup.sh <source folder>
set -uo pipefail

src=$(cd "${1:?usage: tst_setup.sh <source folder>}" && pwd)
bash=$BASH
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $case_name: $*"
    failures=$((failures + 1))
}

# A stand-in command on the fake PATH.
stub() {
    printf '#!%s\n%s\n' "$bash" "$2" >"$work/bin/$1"
    chmod +x "$work/bin/$1"
}

# Runs install-deps.sh with the given uid, installed packages, sudo ("none", "allow", "refuse")
# and apt-get's exit status; sets out, err, status and calls (what sudo and apt-get were asked).
run_install() {
    local uid=$1 installed=$2 sudo=$3 apt_status=$4
    rm -rf "$work/bin" "$work/calls"
    mkdir -p "$work/bin"
    touch "$work/calls"
    stub id "echo $uid"
    stub dpkg-query "for p in $installed; do [ \"\$p\" = \"\${!#}\" ] && echo 'install ok installed' && exit 0; done; exit 1"
    stub apt-get "echo \"apt-get \$* [DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-}]\" >>'$work/calls'; exit $apt_status"
    case $sudo in
        # Like sudo: the caller's environment is dropped, VAR=value arguments are kept.
        allow) stub sudo "/usr/bin/env -i PATH=\"\$PATH\" \"\$@\"" ;;
        refuse) stub sudo "echo 'newcomer is not in the sudoers file.' >&2; exit 1" ;;
    esac
    out=$(cd "$work" && PATH="$work/bin" DEBIAN_FRONTEND=noninteractive QUARVENTO_RERUN="make test" \
        "$bash" "$src/scripts/install-deps.sh" 2>"$work/err")
    status=$?
    err=$(cat "$work/err")
    calls=$(cat "$work/calls")
}

all="cmake make g++ clang-format qt6-base-dev qt6-translations-l10n libqt6svg6 libbenchmark-dev fonts-liberation2 fonts-dejavu-core poppler-utils"
some="cmake make g++ clang-format qt6-translations-l10n libqt6svg6 fonts-liberation2 fonts-dejavu-core poppler-utils"
missing="qt6-base-dev libbenchmark-dev"
install_line="apt-get install -y -q --no-install-recommends $missing [DEBIAN_FRONTEND=noninteractive]"
to_root="\`apt-get update && apt-get install -y --no-install-recommends $missing\` as root, then \`make test\` again; or run \`make test\` as a user allowed to use sudo."

case_name="nothing missing"
run_install 1000 "$all" none 0
[ $status -eq 0 ] || fail "status $status"
[ -z "$out$err$calls" ] || fail "said or did something: $out $err $calls"

case_name="root installs directly, non-interactively"
run_install 0 "$some" none 0
[ $status -eq 0 ] || fail "status $status: $err"
[ "$calls" = "apt-get update -q [DEBIAN_FRONTEND=noninteractive]
$install_line" ] || fail "apt-get was asked: $calls"

case_name="through sudo, apt still non-interactive"
run_install 1000 "$some" allow 0
[ $status -eq 0 ] || fail "status $status: $err"
[ "$calls" = "apt-get update -q [DEBIAN_FRONTEND=noninteractive]
$install_line" ] || fail "apt-get was asked: $calls"
[[ $out == *"through sudo: $missing"* ]] || fail "no word of sudo: $out"

case_name="no root, no sudo"
run_install 1000 "$some" none 0
[ $status -ne 0 ] || fail "succeeded"
[ -z "$calls" ] || fail "apt-get was asked: $calls"
[ "$err" = "Cannot install the missing packages (not root, no sudo): run $to_root" ] ||
    fail "said: $err"

case_name="sudo refused: its own line, then what to do"
run_install 1000 "$some" refuse 0
[ $status -ne 0 ] || fail "succeeded"
[ -z "$calls" ] || fail "apt-get was asked: $calls"
[ "$err" = "newcomer is not in the sudoers file.
Cannot install the missing packages (sudo refused): run $to_root" ] || fail "said: $err"

case_name="apt fails through sudo: its own error, no advice about root"
run_install 1000 "$some" allow 100
[ $status -eq 100 ] || fail "status $status"
[[ $err != *"as root"* ]] || fail "blamed the permissions: $err"

# check-display.sh: the environment (besides an empty one), and whether the window can appear.
display_cases=(
    "|no"
    "DISPLAY=:0|yes"
    "DISPLAY=|no"
    "WAYLAND_DISPLAY=wayland-0|yes"
    "QT_QPA_PLATFORM=offscreen|yes"
    "QT_QPA_PLATFORM=vnc:size=800x600|yes"
    "QT_QPA_PLATFORM=xcb|no"
    "QT_QPA_PLATFORM=xcb DISPLAY=:1|yes"
    "QT_QPA_PLATFORM=wayland DISPLAY=:0|no"
    "QT_QPA_PLATFORM=wayland;xcb DISPLAY=:0|yes"
)
for entry in "${display_cases[@]}"; do
    environment=${entry%|*} expected=${entry#*|}
    case_name="display: ${environment:-nothing set}"
    read -ra assignments <<<"$environment"
    err=$(/usr/bin/env -i PATH=/usr/bin:/bin "${assignments[@]}" "$bash" "$src/scripts/check-display.sh" 2>&1)
    status=$?
    if [ "$expected" = yes ]; then
        [ $status -eq 0 ] && [ -z "$err" ] || fail "refused ($status): $err"
    else
        [ $status -eq 1 ] || fail "status $status"
        [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] && [[ $err == *"xvfb-run make run"* ]] &&
            [[ $err == *"desktop session"* ]] || fail "said: $err"
    fi
done

[ $failures -eq 0 ] && echo "All set-up cases passed."
exit $((failures > 0))

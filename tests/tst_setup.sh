#!/usr/bin/env bash
# The set-up a newcomer meets: scripts/install-deps.sh as root, through sudo, without sudo,
# refused by sudo and through a sudo that sets no variable, and scripts/check-display.sh with
# and without a display, also one that is gone. The scripts run on a PATH of stand-ins for id,
# dpkg-query, sudo and apt-get that record what they were asked, and on a stand-in list of
# listening sockets; nothing is installed and nothing is fetched.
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

# Runs install-deps.sh with the given uid, installed packages, sudo ("none", "allow", "refuse",
# "no-variables": runs apt-get but refuses VAR=value) and apt-get's exit status; sets out, err,
# status, calls (what sudo and apt-get were asked) and stdin (what each apt-get read from).
run_install() {
    local uid=$1 installed=$2 sudo=$3 apt_status=$4
    rm -rf "$work/bin" "$work/calls" "$work/stdin"
    mkdir -p "$work/bin"
    touch "$work/calls" "$work/stdin"
    stub id "echo $uid"
    stub dpkg-query "for p in $installed; do [ \"\$p\" = \"\${!#}\" ] && echo 'install ok installed' && exit 0; done; exit 1"
    stub apt-get "echo \"apt-get \$* [DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-}]\" >>'$work/calls'
/usr/bin/readlink /proc/\$\$/fd/0 >>'$work/stdin'; exit $apt_status"
    case $sudo in
        # Like sudo: the caller's environment is dropped, VAR=value arguments are kept.
        allow) stub sudo "/usr/bin/env -i PATH=\"\$PATH\" \"\$@\"" ;;
        refuse) stub sudo "echo 'newcomer is not in the sudoers file.' >&2; exit 1" ;;
        # sudo -n -l apt-get: apt-get is allowed, and the password is remembered.
        no-variables) stub sudo '[ "$1 $2 $3" = "-n -l apt-get" ] && echo /usr/bin/apt-get && exit 0
[[ $1 == *=* ]] && echo "sudo: sorry, you are not allowed to set the following environment variables: ${1%%=*}" >&2 && exit 1
/usr/bin/env -i PATH="$PATH" "$@"' ;;
    esac
    # Standard input holds an answer, as a terminal would: apt-get must not get to read it.
    out=$(cd "$work" && PATH="$work/bin" DEBIAN_FRONTEND=noninteractive QUARVENTO_RERUN="make test" \
        "$bash" "$src/scripts/install-deps.sh" 2>"$work/err" <<<"y")
    status=$?
    err=$(cat "$work/err")
    calls=$(cat "$work/calls")
    stdin=$(cat "$work/stdin")
}

all="cmake make g++ clang-format qt6-base-dev qt6-translations-l10n libqt6svg6 qt6-wayland libbenchmark-dev fonts-liberation2 fonts-dejavu-core poppler-utils"
some="cmake make g++ clang-format qt6-translations-l10n libqt6svg6 qt6-wayland fonts-liberation2 fonts-dejavu-core poppler-utils"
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

case_name="sudo sets no variable: apt-get alone, asking nothing"
run_install 1000 "$some" no-variables 0
quiet="apt-get -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold"
[ $status -eq 0 ] || fail "status $status: $err"
[ "$calls" = "$quiet update -q [DEBIAN_FRONTEND=]
$quiet install -y -q --no-install-recommends $missing [DEBIAN_FRONTEND=]" ] ||
    fail "apt-get was asked: $calls"
[ "$stdin" = "/dev/null
/dev/null" ] || fail "apt-get could read its answers from: $stdin"
[ "$err" = "sudo: sorry, you are not allowed to set the following environment variables: DEBIAN_FRONTEND" ] ||
    fail "said: $err"
[[ $out == *"does not let DEBIAN_FRONTEND through"* && $out != *"as root"* ]] || fail "said: $out"

case_name="apt fails through sudo: its own error, no advice about root"
run_install 1000 "$some" allow 100
[ $status -eq 100 ] || fail "status $status"
[[ $err != *"as root"* ]] || fail "blamed the permissions: $err"

# check-display.sh, on stand-ins: X servers listen at :0 (its socket) and :1 (the abstract
# one); :5's socket and lock file are what a server that died left behind; :7's socket has
# nobody listening here and no lock file, as one shared from a container's host; :6 has nothing.
# A compositor's socket is wayland-0; wayland-9 is gone.
x11_tmp=$work/tmp
mkdir -p "$x11_tmp/.X11-unix" "$work/run"
touch "$x11_tmp/.X11-unix/X0" "$x11_tmp/.X11-unix/X5" "$x11_tmp/.X11-unix/X7" "$work/run/wayland-0"
# Process numbers stay below pid_max: no process has that one.
printf '%10d\n' "$(cat /proc/sys/kernel/pid_max)" >"$x11_tmp/.X5-lock"
cat >"$work/unix" <<EOF
Num       RefCount Protocol Flags    Type St Inode Path
0000000000000000: 00000002 00000000 00010000 0001 01 1001 $x11_tmp/.X11-unix/X0
0000000000000000: 00000002 00000000 00010000 0001 01 1002 @$x11_tmp/.X11-unix/X1
0000000000000000: 00000003 00000000 00000000 0001 03 1003 $x11_tmp/.X11-unix/X5
EOF
stand_ins=(QUARVENTO_UNIX_SOCKETS="$work/unix" QUARVENTO_X11_TMP="$x11_tmp" XDG_RUNTIME_DIR="$work/run")

# The environment (besides an empty one), and whether the window can appear.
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
    "DISPLAY=unix:0.0|yes"
    "DISPLAY=:1|yes"
    "DISPLAY=:5|no"
    "DISPLAY=:6|no"
    "DISPLAY=:7|yes"
    "QT_QPA_PLATFORM=xcb DISPLAY=:5|no"
    "WAYLAND_DISPLAY=wayland-9|no"
    "WAYLAND_DISPLAY=$work/run/wayland-0|yes"
    "WAYLAND_DISPLAY=wayland-9 DISPLAY=:6|no"
    "WAYLAND_DISPLAY=wayland-9 DISPLAY=:0|yes"
    "QT_QPA_PLATFORM=wayland;xcb WAYLAND_DISPLAY=wayland-9 DISPLAY=:5|no"
)
for entry in "${display_cases[@]}"; do
    environment=${entry%|*} expected=${entry#*|}
    case_name="display: ${environment:-nothing set}"
    read -ra assignments <<<"$environment"
    err=$(/usr/bin/env -i PATH=/usr/bin:/bin "${stand_ins[@]}" "${assignments[@]}" \
        "$bash" "$src/scripts/check-display.sh" 2>&1)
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

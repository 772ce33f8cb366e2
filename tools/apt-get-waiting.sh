#!/usr/bin/env bash
# Runs apt-get for the setup: as root (through sudo for any other user), non-interactive, with its messages in
# the C locale whatever language the user's desktop speaks (sudo keeps LANGUAGE, and its PAM session may set the
# machine's own locale), so that the package manager's lock is told by apt's own words. While it fails only
# because another installation holds that lock, as a machine's automatic update does after its first boot, it
# is run again: `apt-get update` does not wait for its lists lock whatever DPkg::Lock::Timeout says. Each try
# lets apt wait for the dpkg lock itself for the time that is left.
#
#   apt-get-waiting.sh APT-GET ARGUMENTS...   runs that apt-get (a path, or a name root's PATH finds) so
#   apt-get-waiting.sh --deadline             prints when a wait that begins now ends
#
#   ZEVRA_APT_LOCK_WAIT      seconds to keep trying in all (default 900)
#   ZEVRA_APT_LOCK_DEADLINE  when to give up, as --deadline printed it: the calls of one setup share one bound
#   ZEVRA_APT_LOCK_RETRY     seconds between tries (default 5)
#
# Ends with apt-get's exit code once it succeeds, fails for another reason, or the time is up.
set -euo pipefail

name=$(basename "$0")

# Seconds, whole or with up to three decimals, as milliseconds: the retry pause may be shorter than a second.
milliseconds() {
    [[ $1 =~ ^([0-9]+)(\.([0-9]{1,3}))?$ ]] || { echo "$name: not a number of seconds: '$1'" >&2; exit 2; }
    local fraction="${BASH_REMATCH[3]}000"
    echo $((10#${BASH_REMATCH[1]} * 1000 + 10#${fraction:0:3}))
}

now() { echo $((10#${EPOCHREALTIME//[!0-9]/} / 1000)); }

wait_seconds=${ZEVRA_APT_LOCK_WAIT:-900}
bound=$(milliseconds "$wait_seconds")

if [ "${1:-}" = --deadline ]; then
    echo $(($(now) + bound))
    exit 0
fi

[ $# -ge 1 ] || { echo "usage: $name APT-GET ARGUMENTS... | --deadline" >&2; exit 2; }

if [ -n "${ZEVRA_APT_LOCK_DEADLINE:-}" ]; then
    [[ $ZEVRA_APT_LOCK_DEADLINE =~ ^[0-9]+$ ]] || { echo "$name: not a deadline: '$ZEVRA_APT_LOCK_DEADLINE'" >&2; exit 2; }
    deadline=$ZEVRA_APT_LOCK_DEADLINE
else
    deadline=$(($(now) + bound))
fi

pause=$(milliseconds "${ZEVRA_APT_LOCK_RETRY:-5}")

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

apt_get=$1
shift

errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

while :; do
    left=$((deadline - $(now)))
    left_seconds=$((left > 0 ? left / 1000 : 0))

    # The environment is set after sudo, which would drop or replace it. apt reports the lock on stderr: a copy
    # of that is kept to read the reason, stdout passes untouched. With pipefail the status is apt-get's, tee's
    # only should tee fail.
    status=0
    { "${as_root[@]}" env -u LANGUAGE LC_ALL=C DEBIAN_FRONTEND=noninteractive \
          "$apt_get" -o DPkg::Lock::Timeout="$left_seconds" "$@" 2>&1 1>&3 3>&- | tee "$errors" >&2 3>&-; } 3>&1 || status=$?

    [ "$status" -eq 0 ] && exit 0

    if ! grep -q '^E: Could not get lock ' "$errors"; then
        echo "$name: '$apt_get $*' failed with exit code $status, not for the package manager's lock" >&2
        exit "$status"
    fi

    left=$((deadline - $(now)))

    if [ "$left" -le 0 ]; then
        echo "$name: the package manager's lock was still held after $wait_seconds s; giving up" >&2
        exit "$status"
    fi

    # Never past the bound: the last try comes as it is reached.
    pause_now=$((left < pause ? left : pause))
    seconds=$(printf '%d.%03d' $((pause_now / 1000)) $((pause_now % 1000)))
    echo "$name: another process holds the package manager's lock; trying again in $seconds s" >&2
    sleep "$seconds"
done

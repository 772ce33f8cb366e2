#!/usr/bin/env bash
# Runs the command given (an apt-get call, through sudo or not) and runs it again while it fails only because
# another installation holds the package manager's lock, as a machine's automatic update does after its first
# boot. `apt-get update` does not wait for its lists lock whatever DPkg::Lock::Timeout says, so the waiting
# happens here.
#
#   ZEVRA_APT_LOCK_WAIT   seconds to keep trying in all (default 900)
#   ZEVRA_APT_LOCK_RETRY  seconds between tries (default 5)
#
# Ends with the command's exit code once it succeeds, fails for another reason, or the time is up.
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
pause=$(milliseconds "${ZEVRA_APT_LOCK_RETRY:-5}")
deadline=$(($(now) + bound))

errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

while :; do
    # apt reports the lock on stderr: a copy of that is kept to read the reason, stdout passes untouched. With
    # pipefail the status is the command's, tee's only should tee fail.
    status=0
    { "$@" 2>&1 1>&3 3>&- | tee "$errors" >&2 3>&-; } 3>&1 || status=$?

    [ "$status" -eq 0 ] && exit 0

    if ! grep -q '^E: Could not get lock ' "$errors"; then
        echo "$name: '$*' failed with exit code $status, not for the package manager's lock" >&2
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

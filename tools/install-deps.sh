#!/usr/bin/env bash
# Installs the Debian packages the build needs; does nothing when they are all present.
set -euo pipefail

packages=(
    cmake g++ ninja-build pkg-config ccache
    juce-modules-source
    libasound2-dev libfreetype-dev libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev
    libpng-dev libjpeg62-turbo-dev zlib1g-dev
    libgtest-dev libbenchmark-dev
    # the window's typefaces, embedded into the plug-in by resources/
    fonts-liberation2 fonts-jetbrains-mono fonts-league-spartan fonts-ferrite-core fonts-dejavu-core
    # a display for the tests that open a real window
    xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

# sudo drops the caller's environment, so apt is given its front end through env.
export DEBIAN_FRONTEND=noninteractive
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo env DEBIAN_FRONTEND=noninteractive"

# Another installation may hold the package manager's lock (an automatic update after a machine's first boot):
# apt waits for the dpkg lock itself, apt-get-waiting.sh for the locks apt does not wait for.
export ZEVRA_APT_LOCK_WAIT="${ZEVRA_APT_LOCK_WAIT:-900}"
apt_get() {
    "$(dirname "$0")/apt-get-waiting.sh" $sudo apt-get -q -o DPkg::Lock::Timeout="${ZEVRA_APT_LOCK_WAIT%.*}" "$@"
}

apt_get update
apt_get install -y --no-install-recommends "${missing[@]}"

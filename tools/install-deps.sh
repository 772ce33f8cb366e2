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

# Another installation may hold the package manager's lock (an automatic update after a machine's first boot):
# apt-get-waiting.sh waits for it, up to one bound for the update and the install together.
tools=$(dirname "$0")
deadline=$("$tools/apt-get-waiting.sh" --deadline)
export ZEVRA_APT_LOCK_DEADLINE=$deadline

"$tools/apt-get-waiting.sh" apt-get -q update
"$tools/apt-get-waiting.sh" apt-get -q install -y --no-install-recommends "${missing[@]}"

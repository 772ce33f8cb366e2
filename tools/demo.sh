#!/usr/bin/env bash
# Installs the packages, builds and installs Zevra.vst3, then renders a short demo through it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh
build/tools/zevra-host --plugin "$HOME/.vst3/Zevra.vst3" --out zevra-demo.wav \
    --set feedback=0.18 --set tame=0.45 --set chorusDepth=0.3 --set reverbMix=0.25 --set master=-6 "$@"

#!/usr/bin/env bash
# Installs the packages, builds and installs Zevra.vst3, then renders a short demo through it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh
build/tools/zevra-host --plugin "$HOME/.vst3/Zevra.vst3" --out zevra-demo.wav "$@"

#!/usr/bin/env bash
# Configures and builds everything into ./build; the VST3 is installed to ~/.vst3 by the build.
set -euo pipefail
cd "$(dirname "$0")/.."
"$PWD/tools/install-deps.sh"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)"

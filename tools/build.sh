#!/bin/sh
# Configures and builds Quorvel into build/ (program folder build/quorvel/).
set -e
cd "$(dirname "$0")/.."
LAUNCHER=""
if command -v ccache >/dev/null; then LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"; fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $LAUNCHER >/dev/null
cmake --build build -j "$(nproc)"

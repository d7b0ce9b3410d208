#!/bin/sh
# Configures and builds Quorvel into build/ (program folder build/quorvel/).
# With --tsan: the AI host's tests and the master engine's test of its threads built with
# ThreadSanitizer into build-tsan/ instead, which build/'s tests ai_tests_tsan and
# master_parallel_tests_tsan run.
set -e
cd "$(dirname "$0")/.."
LAUNCHER=""
if command -v ccache >/dev/null; then LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"; fi
if [ "$1" = "--tsan" ]; then
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_TSAN=ON $LAUNCHER >/dev/null
  cmake --build build-tsan -j "$(nproc)" --target ai_tests master_parallel_tests
  exit 0
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $LAUNCHER >/dev/null
cmake --build build -j "$(nproc)"

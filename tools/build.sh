#!/bin/sh
# Configures and builds Quorvel into build/ (program folder build/quorvel/), with the
# configure preset dev of CMakePresets.json.
# With --asan: the unit and widget tests and the fuzz seed replays built with
# AddressSanitizer and UBSan into build-asan/ instead (preset asan-ubsan), which build/'s
# tests asan.* run.
# With --tsan: the AI host's tests and the master engine's test of its threads built with
# ThreadSanitizer into build-tsan/ instead (preset tsan), which build/'s tests
# ai_tests_tsan and master_parallel_tests_tsan run.
# Warnings are errors when CI or QUORVEL_WERROR=ON is in the environment (tools/check.sh
# sets it); otherwise the build keeps what it was configured with.
set -e
cd "$(dirname "$0")/.."
preset=dev
case "$1" in
  --asan) preset=asan-ubsan ;;
  --tsan) preset=tsan ;;
  "") ;;
  *) echo "usage: $0 [--asan | --tsan]" >&2; exit 2 ;;
esac
set --
if command -v ccache >/dev/null; then
  set -- -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
fi
if [ -n "$CI" ] || [ "$QUORVEL_WERROR" = ON ]; then
  set -- "$@" -DQUORVEL_WERROR=ON
fi
cmake --preset "$preset" "$@" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"

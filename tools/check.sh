#!/bin/sh
# Installs what is missing, builds, and runs every test. Warnings are errors here. Tests
# that open sockets must see only a private loopback network, so the test run happens
# inside one.
set -e
cd "$(dirname "$0")/.."
./tools/setup.sh
export QUORVEL_WERROR=ON
./tools/build.sh
./tools/build.sh --asan
./tools/build.sh --tsan
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy QTWEBENGINE_DISABLE_SANDBOX=1
cd build
../tools/netns-run ctest --output-on-failure --timeout 300 -j "$(nproc)" "$@"

#!/bin/sh
# Installs what is missing, builds, and starts the game.
set -e
cd "$(dirname "$0")/.."
./tools/setup.sh
./tools/build.sh
exec build/quorvel/quorvel "$@"

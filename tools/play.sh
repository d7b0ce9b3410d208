#!/bin/sh
# Installs what is missing, builds, and starts the game.
set -e
cd "$(dirname "$0")/.."
./tools/setup.sh
./tools/build.sh
if [ -x build/quorvel/quorvel ]; then
  exec build/quorvel/quorvel "$@"
else
  # Until the game window is built, a text game between two computer players.
  exec build/quorvel/quorvel-selfplay "$@"
fi

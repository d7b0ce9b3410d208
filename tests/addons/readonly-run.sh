#!/bin/sh
# readonly-run.sh PROGRAM_FOLDER COMMAND [ARG...]
# Runs COMMAND with QUORVEL_READONLY_FOLDER naming a copy of PROGRAM_FOLDER that COMMAND
# can not write: a read-only bind mount in a mount namespace of its own (root), or a
# folder without write permission (any other user). Where neither works the command
# runs with a writable copy and the tests that need a read-only one skip.
set -e
src="$1"
shift
work="$(mktemp -d /tmp/quorvel-readonly-XXXXXX)"
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
mkdir "$work/prog"
cp -R "$src/." "$work/prog/"
chmod 755 "$work"
export QUORVEL_READONLY_FOLDER="$work/prog"
if [ "$(id -u)" != 0 ]; then
  chmod -R a-w "$work/prog"
  "$@"
elif command -v unshare >/dev/null && unshare -m true 2>/dev/null; then
  unshare -m sh -c 'mount --make-rprivate / &&
    mount --bind "$QUORVEL_READONLY_FOLDER" "$QUORVEL_READONLY_FOLDER" &&
    mount -o remount,bind,ro "$QUORVEL_READONLY_FOLDER" && exec "$@"' readonly-run "$@"
else
  echo "readonly-run: no mount namespace here; the read-only tests skip" >&2
  "$@"
fi

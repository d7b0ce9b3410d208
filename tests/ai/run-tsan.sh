#!/bin/sh
# Runs the AI host's tests as built with ThreadSanitizer: every test in one process, so
# that the module threads of one test meet those left running by the ones before.
# Skips (exit status 77) when that build is missing. Arguments: the test program, the
# suppressions file.
if [ ! -x "$1" ]; then
  echo "No ThreadSanitizer build of the AI host's tests at $1 (make it with tools/build.sh --tsan)."
  exit 77
fi
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$2 $TSAN_OPTIONS"
# ThreadSanitizer's runtime expects its memory layout; with the address randomisation of
# newer kernels a mapping can fall where it does not belong, and the run then stops at
# random with "unexpected memory mapping". Without randomisation it never does.
if setarch "$(uname -m)" -R true 2>/dev/null; then
  exec setarch "$(uname -m)" -R "$1"
fi
exec "$1"

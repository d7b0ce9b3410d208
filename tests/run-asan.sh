#!/bin/sh
# Runs one test program as built with AddressSanitizer and UBSan (build-asan/): every test
# of it in one process, failing on the first report of either, and on any leak that is not
# the system libraries' own (the suppressions file). Skips (exit status 77) when that build
# is missing. Arguments: the test program, the leak suppressions file, the program's own
# arguments.
program=$1
suppressions=$2
shift 2
if [ ! -x "$program" ]; then
  echo "No AddressSanitizer build of $program (make it with tools/build.sh --asan)."
  exit 77
fi
export ASAN_OPTIONS="halt_on_error=1 abort_on_error=0 detect_leaks=1 check_initialization_order=1 $ASAN_OPTIONS"
export UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1 $UBSAN_OPTIONS"
export LSAN_OPTIONS="suppressions=$suppressions print_suppressions=0 $LSAN_OPTIONS"
exec "$program" "$@"

#!/bin/sh
# Compares builds of bench_master (for example the current one and one built from an
# older commit) on a shared machine, whose speed can drift by a fifth within minutes:
# position by position, every build solves the position once, in an order that rotates,
# so that the drift falls on all builds alike. Prints each build's total processor time
# and its ratio to the first build's.
#
#   bench/master/compare-builds.sh [-r ROUNDS] [-p FIRST-LAST] BENCH_MASTER...
#   (defaults: 1 round, positions 40-49)
set -eu

rounds=1
first=40
last=49
while getopts r:p: opt; do
    case $opt in
        r) rounds=$OPTARG ;;
        p) first=${OPTARG%-*}; last=${OPTARG#*-} ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: $0 [-r ROUNDS] [-p FIRST-LAST] BENCH_MASTER..." >&2; exit 2; }
for bench in "$@"; do
    [ -x "$bench" ] || { echo "$0: not a program: $bench" >&2; exit 1; }
done

times=$(mktemp)
trap 'rm -f "$times"' EXIT
n=$#
r=1
while [ "$r" -le "$rounds" ]; do
    p=$first
    while [ "$p" -le "$last" ]; do
        j=0
        while [ "$j" -lt "$n" ]; do
            i=$(( (j + p + r) % n + 1 ))
            eval "bench=\${$i}"
            # The bench's last line: "total 1 positions: S s processor time (...)".
            seconds=$("$bench" "$p" "$p" | awk '/^total/ { print $4 }')
            [ -n "$seconds" ] || { echo "$0: $bench failed on #$p" >&2; exit 1; }
            echo "$i $seconds" >>"$times"
            j=$((j + 1))
        done
        p=$((p + 1))
    done
    r=$((r + 1))
done

i=1
for bench in "$@"; do
    echo "$i $bench"
    i=$((i + 1))
done | awk -v rounds="$rounds" -v first="$first" -v last="$last" '
    NR == FNR { total[$1] += $2; next }
    FNR == 1 { printf "#%d-#%d, %d round(s), processor time\n", first, last, rounds }
    { printf "%9.3f s  %.3f  %s\n", total[$1], total[$1] / total[1], $2 }
' "$times" -

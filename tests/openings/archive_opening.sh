#!/bin/sh
# quorvel-archive opening TRANSCRIPT: the printed name, nothing, and the exit status for
# each transcript of the table (transcript | expected output | expected status).
tool="$1"
failed=0
while IFS='|' read -r transcript expected status; do
    out=$("$tool" opening "$transcript" 2>/dev/null)
    rc=$?
    if [ "$out" != "$expected" ] || [ "$rc" != "$status" ]; then
        echo "opening '$transcript': got '$out' (status $rc), want '$expected' (status $status)"
        failed=1
    fi
done <<'TABLE'
f5d6c3d3c4|Tiger|0
F5 D6 C3 D3 C4|Tiger|0
e6f4c3c4d3|Tiger|0
f5d6c4d3c3|Tiger|0
f5d6c3d3c4f4c5b3c2|Rose-Bill|0
f5d6c3d3c4f4c5b3c2e6c6b4b5d2e3a6c1b1|Tamenori|0
f5d6c3d3c4f4e6|Leader's Tiger|0
f5d6c3d3c4f4f6|Stephenson|0
f5d6c3d3c4f4f6b4|Kung|0
f5d6c3d3c4a1||2
f5f5||2
f5d6c3d3c4b3|Aubrey / Tanaka|0
f5||0
TABLE
exit $failed

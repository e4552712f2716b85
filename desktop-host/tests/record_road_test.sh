#!/usr/bin/env bash
# The record road in the desktop window: the real UI records from the engine's mock microphone, stores the
# recording, has a local stand-in transcribe it, creates and parses the meeting and opens it.
# record_road_test.sh HOST
set -euo pipefail
host=$1
[ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }
work=$(mktemp -d)
asr_pid=
cleanup() { [ -z "$asr_pid" ] || kill "$asr_pid" 2>/dev/null || true; rm -rf "$work" 2>/dev/null || true; }
trap cleanup EXIT
export XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache

coproc ASR { exec /usr/bin/python3 "$(dirname "$0")/support/asr_stub.py"; }
asr_pid=$ASR_PID
read -r port <&"${ASR[0]}"
export TESSALY_TEST_ASR_URL="http://127.0.0.1:$port/v1"

set +e
timeout 180 "$host" >"$work/out.log" 2>"$work/err.log"
code=$?
set -e
grep '^title:' "$work/out.log" || true
if [ $code -ne 0 ] || ! grep -q '^title: result:pass' "$work/out.log"; then
  echo "record road failed with exit code $code"; tail -20 "$work/err.log"
  exit 1
fi
echo "record road: passed"

#!/usr/bin/env bash
# The test page inside the real web view: page_test.sh MODE HOST FAKE_SERVICE. MODE is local (in-process
# service), forward (a loopback service) or unreachable (a closed loopback port).
set -euo pipefail
mode=$1 host=$2 fake=$3
[ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }
work=$(mktemp -d)
fake_pid=
# The web view's helper processes may still be writing their caches when the host has exited.
cleanup() {
  [ -z "$fake_pid" ] || kill "$fake_pid" 2>/dev/null || true
  rm -rf "$work" 2>/dev/null || { sleep 1; rm -rf "$work" 2>/dev/null || true; }
}
trap cleanup EXIT
export XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache

args=()
if [ "$mode" != local ]; then
  coproc FAKE { exec "$fake" --lifetime 140; }
  fake_pid=$FAKE_PID
  read -r port <&"${FAKE[0]}"
  if [ "$mode" = unreachable ]; then
    kill "$fake_pid"; wait "$fake_pid" 2>/dev/null || true; fake_pid=
  fi
  args=(--service-url "http://127.0.0.1:$port")
fi

set +e
timeout 120 "$host" --page-test "$mode" "${args[@]}" >"$work/out.log" 2>"$work/err.log"
code=$?
set -e
grep '^title: result:' "$work/out.log" || true
# A pass needs the page's own verdict: a start that handed over to another copy also exits 0.
if [ $code -ne 0 ] || ! grep -q '^title: result:pass' "$work/out.log"; then
  echo "page test ($mode) failed with exit code $code"; cat "$work/out.log"; tail -20 "$work/err.log"
  exit 1
fi
echo "page test ($mode): passed"

#!/usr/bin/env bash
# Runs inside Xvfb and a session bus (see run.sh): measure.sh BIN_DIR RUNS
set -euo pipefail
bin=$1 runs=$2
work=$(mktemp -d)
service_pid=
trap '[ -z "$service_pid" ] || kill "$service_pid" 2>/dev/null; rm -rf "$work"' EXIT
openbox --sm-disable >/dev/null 2>&1 &
sleep 0.5
now_ms() { date +%s%3N; }
median() { sort -n | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}'; }

host_ms=() host_kib=() warm_ms=()
# Runs 0..runs-1 start on a fresh data folder (as Chromium's fresh profile does); the runs after them
# reuse the last folder, as every start after the first one does.
for ((r = 0; r < 2 * runs; r++)); do
  folder=$work/host$(( r < runs ? r : runs - 1 ))
  export XDG_DATA_HOME=$folder/data XDG_CACHE_HOME=$folder/cache
  start=$(now_ms)
  "$bin/tessaly-host-bench" >"$work/host$r.log" 2>/dev/null &
  pid=$!
  for _ in $(seq 300); do grep -q '^painted' "$work/host$r.log" && break; sleep 0.01; done
  grep -q '^painted' "$work/host$r.log" || { echo "host: no first paint"; kill $pid; exit 1; }
  if [ "$r" -ge "$runs" ]; then
    warm_ms+=($(( $(now_ms) - start )))
  else
    host_ms+=($(( $(now_ms) - start )))
    sleep 2
    host_kib+=($(node bench/host/pss.mjs "$pid"))
  fi
  kill "$pid"; wait "$pid" 2>/dev/null || true
done

port=$((20000 + RANDOM % 20000))
"$bin/tessaly-service" --listen "127.0.0.1:$port" --db "sqlite:$work/service.sqlite3" --static frontend/dist \
  --dev-codes >"$work/service.log" 2>&1 &
service_pid=$!
for _ in $(seq 100); do curl -fs "http://127.0.0.1:$port/api/health" >/dev/null && break; sleep 0.1; done
chrome_ms=() chrome_kib=()
for ((r = 0; r < runs; r++)); do
  read -r _ ms _ kib < <(node bench/host/chromium_first_paint.mjs "http://127.0.0.1:$port/")
  chrome_ms+=("$ms"); chrome_kib+=("$kib")
done

h_ms=$(printf '%s\n' "${host_ms[@]}" | median); h_kib=$(printf '%s\n' "${host_kib[@]}" | median)
w_ms=$(printf '%s\n' "${warm_ms[@]}" | median)
c_ms=$(printf '%s\n' "${chrome_ms[@]}" | median); c_kib=$(printf '%s\n' "${chrome_kib[@]}" | median)
printf 'host start to first paint: %s ms (median of %s)   Chromium headless: %s ms   ratio %s\n' \
  "$h_ms" "$runs" "$c_ms" "$(awk -v a="$h_ms" -v b="$c_ms" 'BEGIN{printf "%.2f", a / b}')"
printf 'host start to first paint on an existing data folder: %s ms\n' "$w_ms"
printf 'host memory (PSS, process tree): %s MiB   Chromium: %s MiB   ratio %s\n' \
  "$((h_kib / 1024))" "$((c_kib / 1024))" "$(awk -v a="$h_kib" -v b="$c_kib" 'BEGIN{printf "%.2f", a / b}')"

#!/usr/bin/env bash
# Service load: one account with 2,000 tasks and a meeting with 200 tasks, GET /api/tasks and
# GET /api/meetings/{id}/tasks at 64 connections, against nginx serving a static JSON file of the same size.
# Both servers run on two cores (taskset -c 0,1), wrk on others. Goal: >= 0.25 of nginx's rate, p99 < 20 ms.
# Nothing writes during the runs, so the service answers from its remembered lists (checked against the
# account's change counter on every request); the first request after a write reads the database again.
# Then the figures of big meetings (big_meeting.py), memory (run_memory.sh) and, with TESSALY_BENCH_POSTGRES_URL
# naming a server, PostgreSQL under contention (pg_contention.py).
set -euo pipefail
cd "$(dirname "$0")/../.."

duration=${TESSALY_BENCH_DURATION:-10s}
connections=64
server_cpus=0,1
wrk_cpus=${TESSALY_BENCH_WRK_CPUS:-2-5}
service_bin=${TESSALY_SERVICE_BIN:-build/bin/tessaly-service}
[ -n "${TESSALY_BENCH_SKIP_BUILD:-}" ] || bash scripts/build.sh >/dev/null
for tool in wrk nginx taskset curl sha256sum; do
  command -v "$tool" >/dev/null || { echo "bench/service: $tool is missing (bash scripts/setup.sh --bench)" >&2; exit 1; }
done

work=$(mktemp -d -t tessaly-bench-XXXXXX)
chmod 755 "$work"  # nginx's workers may run as another user
service_pid="" nginx_pid=""
cleanup() {
  [ -n "$service_pid" ] && kill -TERM "$service_pid" 2>/dev/null && wait "$service_pid" 2>/dev/null || true
  [ -n "$nginx_pid" ] && kill -QUIT "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# --- the service, on a fresh database
mkdir -p "$work/empty"
taskset -c "$server_cpus" "$service_bin" --listen 127.0.0.1:0 --db "sqlite:$work/bench.sqlite3" --dev-codes \
  --static "$work/empty" >"$work/service.out" 2>"$work/service.log" &
service_pid=$!
for _ in $(seq 1 100); do grep -q 'listening on' "$work/service.out" 2>/dev/null && break; sleep 0.1; done
base=$(grep -o 'http://[0-9.:]*' "$work/service.out" | head -1)
[ -n "$base" ] || { echo "bench/service: the service did not start" >&2; cat "$work/service.log" >&2; exit 1; }

post() {  # path json [token]
  curl -fsS -X POST "$base$1" -H 'Content-Type: application/json' ${3:+-H "Authorization: Bearer $3"} --data-binary "$2"
}
field() { sed -n "s/.*\"$1\":\"\\{0,1\\}\\([^\",}]*\\).*/\\1/p"; }

email=bench@example.org
code=$(post /api/auth/email-code "{\"email\":\"$email\",\"purpose\":\"register\"}" | field dev_code)
token=$(post /api/auth/register "{\"email\":\"$email\",\"code\":\"$code\",\"password\":\"bench12345\",\"nickname\":null}" | field token)
[ -n "$token" ] || { echo "bench/service: sign-up failed" >&2; exit 1; }

# Many writes over one keep-alive connection: a curl config with one block per request.
run_batch() {  # config file
  sed -i '$d' "$1"  # the last block needs no "next"
  curl -sS -K "$1" >"$work/codes.txt"
  local bad
  bad=$(grep -vc '^2' "$work/codes.txt" || true)
  [ "$bad" = 0 ] || { echo "bench/service: $bad setup writes failed" >&2; sort "$work/codes.txt" | uniq -c >&2; exit 1; }
}
block() {  # path json
  printf 'url = "%s%s"\nrequest = "POST"\nheader = "Content-Type: application/json"\nheader = "Authorization: Bearer %s"\ndata = %s\noutput = "/dev/null"\nwrite-out = "%%{http_code}\\n"\nnext\n' \
    "$base" "$1" "$token" "$2"
}

priorities=(high medium low)
: >"$work/tasks.cfg"
for i in $(seq 1 2000); do
  due=$(printf '2026-%02d-%02d' $((i % 12 + 1)) $((i % 28 + 1)))
  block /api/tasks "{\"title\":\"bench-task-$i\",\"assignee_name\":\"owner-$((i % 17))\",\"due_date\":\"$due\",\"priority\":\"${priorities[i % 3]}\",\"due_granularity\":\"day\"}" >>"$work/tasks.cfg"
done
run_batch "$work/tasks.cfg"

# A meeting: its text is parsed, then candidates are adopted until it holds 200 tasks.
text=""
for i in $(seq 1 200); do text+="张三：请在周五前完成第${i}份季度报告。"$'\n'; done
sha=$(printf '%s' "$text" | sha256sum | cut -d' ' -f1)
chars=$(printf '%s' "$text" | LC_ALL=C.UTF-8 wc -m)
meeting=$(post /api/meetings "{\"title\":\"基准会议\",\"meeting_date\":\"2026-01-05\",\"source_kind\":\"text\",\"raw_sha256\":\"$sha\",\"raw_chars\":$chars,\"segment_count\":1}" "$token" | field id)
escaped_text=${text//$'\n'/\\n}
post "/api/meetings/$meeting/parse" "{\"text\":\"$escaped_text\",\"base_date\":\"2026-01-05\"}" "$token" >/dev/null
have=$(curl -fsS "$base/api/meetings/$meeting" -H "Authorization: Bearer $token" | field task_count)
: >"$work/adopt.cfg"
for i in $(seq $((have + 1)) 200); do
  block "/api/meetings/$meeting/tasks" "{\"text\":\"\",\"title\":\"adopted-$i\",\"priority\":\"medium\",\"confidence\":0.8,\"evidence_quote\":\"\",\"evidence_start_offset\":$(( (i - 1) * 20 )),\"evidence_end_offset\":$(( (i - 1) * 20 + 10 )),\"due_granularity\":\"unknown\"}" >>"$work/adopt.cfg"
done
[ -s "$work/adopt.cfg" ] && run_batch "$work/adopt.cfg"

tasks_url="$base/api/tasks"
meeting_url="$base/api/meetings/$meeting/tasks"
mkdir -p "$work/www"
curl -fsS "$tasks_url" -H "Authorization: Bearer $token" -o "$work/www/tasks.json"
curl -fsS "$meeting_url" -H "Authorization: Bearer $token" -o "$work/www/meeting-tasks.json"
curl -fsS "$base/api/health" -o "$work/www/health.json"
chmod 644 "$work/www/"*.json
chmod 755 "$work/www"

# --- nginx with the same bodies as static files
nginx_port=$((20000 + RANDOM % 20000))
while (exec 3<>"/dev/tcp/127.0.0.1/$nginx_port") 2>/dev/null; do nginx_port=$((nginx_port + 1)); done
mkdir -p "$work/nginx/logs"
cat >"$work/nginx/nginx.conf" <<CONF
worker_processes 2;
daemon off;
pid $work/nginx/nginx.pid;
error_log $work/nginx/logs/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  keepalive_requests 1000000;
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/www;
    default_type application/json;
  }
}
CONF
taskset -c "$server_cpus" nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" -e "$work/nginx/logs/error.log" &
nginx_pid=$!
for _ in $(seq 1 50); do curl -fsS -o /dev/null "http://127.0.0.1:$nginx_port/tasks.json" 2>/dev/null && break; sleep 0.1; done

measure() {  # url [token]
  TESSALY_BENCH_TOKEN=${2:-} taskset -c "$wrk_cpus" wrk -t4 -c"$connections" -d2s -s bench/service/report.lua "$1" >/dev/null
  TESSALY_BENCH_TOKEN=${2:-} taskset -c "$wrk_cpus" wrk -t4 -c"$connections" -d"$duration" -s bench/service/report.lua "$1" |
    grep '^RESULT'
}
value() { sed -n "s/.* $1=\\([0-9.]*\\).*/\\1/p"; }

printf '%-34s %9s %12s %9s %9s %9s %8s\n' "call" "bytes" "service r/s" "p99 ms" "nginx r/s" "p99 ms" "ratio"
status=0
# GET /api/health is the transport's own reference: a tiny answer with no database work.
for pair in "GET /api/tasks|$tasks_url|tasks.json" "GET /api/meetings/{id}/tasks|$meeting_url|meeting-tasks.json" \
  "GET /api/health|$base/api/health|health.json"; do
  IFS='|' read -r name url file <<<"$pair"
  svc=$(measure "$url" "$token")
  ngx=$(measure "http://127.0.0.1:$nginx_port/$file")
  svc_errors=$(echo "$svc" | value errors)
  [ "$svc_errors" = 0 ] || { echo "bench/service: $svc_errors failed requests on $name" >&2; status=1; }
  svc_rps=$(echo "$svc" | value rps) svc_p99=$(echo "$svc" | value p99_ms)
  ngx_rps=$(echo "$ngx" | value rps) ngx_p99=$(echo "$ngx" | value p99_ms)
  ratio=$(awk -v a="$svc_rps" -v b="$ngx_rps" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')
  printf '%-34s %9s %12s %9s %9s %9s %8s\n' "$name" "$(stat -c %s "$work/www/$file")" "$svc_rps" "$svc_p99" \
    "$ngx_rps" "$ngx_p99" "$ratio"
done
echo "goal: ratio >= 0.25 and service p99 < 20 ms ($connections connections, servers on cpus $server_cpus, wrk on $wrk_cpus)"

# Big meetings, memory and (given a server) PostgreSQL contention: figures only, no goal checked here.
echo "== big meetings (parse, re-parse all, delete while another account writes)"
for lines in ${TESSALY_BENCH_BIG_LINES:-8000 80000}; do /usr/bin/python3 bench/service/big_meeting.py "$service_bin" "$lines"; done
echo "== memory after 120 re-parses of a 1.5 MB text"
TESSALY_BENCH_SKIP_BUILD=1 TESSALY_SERVICE_BIN="$service_bin" bash bench/service/run_memory.sh
if [ -n "${TESSALY_BENCH_POSTGRES_URL:-}" ]; then
  echo "== PostgreSQL contention"
  /usr/bin/python3 bench/service/pg_contention.py "$service_bin" "$TESSALY_BENCH_POSTGRES_URL"
fi
exit $status

#!/usr/bin/env bash
# Service load, on SQLite and on a PostgreSQL cluster of its own: one account with 2,000 tasks and a meeting
# with 200 tasks; GET /api/tasks?limit=200 and GET /api/meetings/{id}/tasks at 64 connections beside nginx
# serving the same bytes as static files; the same lists read from the database on every request (the first
# answer after a write); and 50 accounts read with and without one write per 20 requests.
# Both servers run on the same two cores (taskset -c 0,1), wrk on others, taking turns ($repeat times each,
# medians printed), so the ratios hold on a busy machine even when the rates do not.
# Goals: ratio >= 0.5 and p99 < 20 ms for both lists, >= 3,000 req/s uncached, mixed >= 0.7 of read-only.
# TESSALY_BENCH_DBS=sqlite (or postgresql) runs one database only; TESSALY_BENCH_EXTRAS=0 stops after the table.
# Then the figures of big meetings (big_meeting.py), memory (run_memory.sh) and, with TESSALY_BENCH_POSTGRES_URL
# naming a server, PostgreSQL under contention (pg_contention.py).
set -euo pipefail
cd "$(dirname "$0")/../.."

duration=${TESSALY_BENCH_DURATION:-5s}
repeat=${TESSALY_BENCH_REPEAT:-3}  # each pair runs this often, alternating; the medians are printed
connections=64
server_cpus=${TESSALY_BENCH_SERVER_CPUS:-0,1}
wrk_cpus=${TESSALY_BENCH_WRK_CPUS:-2-5}
service_bin=${TESSALY_SERVICE_BIN:-build/bin/tessaly-service}
dbs=${TESSALY_BENCH_DBS:-sqlite postgresql}
# PostgreSQL instances refuse to start without a code key; any key of 32 bytes does for a benchmark.
export TESSALY_CODE_KEY=${TESSALY_CODE_KEY:-bench-code-key-0123456789abcdef0123456789}
accounts=50
account_tasks=200
[ -n "${TESSALY_BENCH_SKIP_BUILD:-}" ] || bash scripts/build.sh >/dev/null
for tool in wrk nginx taskset curl sha256sum; do
  command -v "$tool" >/dev/null || { echo "bench/service: $tool is missing (bash scripts/setup.sh --bench)" >&2; exit 1; }
done

work=$(mktemp -d -t tessaly-bench-XXXXXX)
chmod 755 "$work"  # nginx's workers and PostgreSQL may run as another user
service_pid="" nginx_pid="" pg_dir=""
stop_service() {
  [ -n "$service_pid" ] && kill -TERM "$service_pid" 2>/dev/null && wait "$service_pid" 2>/dev/null || true
  service_pid=""
}
cleanup() {
  stop_service
  [ -n "$nginx_pid" ] && kill -QUIT "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null || true
  [ -n "$pg_dir" ] && bash service/tests/common/postgres_cluster.sh stop "$pg_dir" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

start_service() {  # db-url
  mkdir -p "$work/empty"
  taskset -c "$server_cpus" "$service_bin" --listen 127.0.0.1:0 --db "$1" --dev-codes \
    --static "$work/empty" >"$work/service.out" 2>"$work/service.log" &
  service_pid=$!
  for _ in $(seq 1 100); do grep -q 'listening on' "$work/service.out" 2>/dev/null && break; sleep 0.1; done
  base=$(grep -o 'http://[0-9.:]*' "$work/service.out" | head -1)
  [ -n "$base" ] || { echo "bench/service: the service did not start" >&2; cat "$work/service.log" >&2; exit 1; }
}

post() {  # path json [token]
  curl -fsS -X POST "$base$1" -H 'Content-Type: application/json' ${3:+-H "Authorization: Bearer $3"} --data-binary "$2"
}
field() { sed -n "s/.*\"$1\":\"\\{0,1\\}\\([^\",}]*\\).*/\\1/p"; }

sign_up() {  # email -> token
  local code
  code=$(post /api/auth/email-code "{\"email\":\"$1\",\"purpose\":\"register\"}" | field dev_code)
  post /api/auth/register "{\"email\":\"$1\",\"code\":\"$code\",\"password\":\"bench12345\",\"nickname\":null}" | field token
}

# Many writes over one keep-alive connection: a curl config with one block per request.
run_batch() {  # config file
  sed -i '$d' "$1"  # the last block needs no "next"
  curl -sS -K "$1" >"$work/codes.txt"
  local bad
  bad=$(grep -vc '^2' "$work/codes.txt" || true)
  [ "$bad" = 0 ] || { echo "bench/service: $bad setup writes failed" >&2; sort "$work/codes.txt" | uniq -c >&2; exit 1; }
}
block() {  # path json token
  printf 'url = "%s%s"\nrequest = "POST"\nheader = "Content-Type: application/json"\nheader = "Authorization: Bearer %s"\ndata = %s\noutput = "/dev/null"\nwrite-out = "%%{http_code}\\n"\nnext\n' \
    "$base" "$1" "$3" "$2"
}
priorities=(high medium low)
add_tasks() {  # token count prefix
  : >"$work/tasks.cfg"
  local i due
  for i in $(seq 1 "$2"); do
    due=$(printf '2026-%02d-%02d' $((i % 12 + 1)) $((i % 28 + 1)))
    block /api/tasks "{\"title\":\"$3-task-$i\",\"assignee_name\":\"owner-$((i % 17))\",\"due_date\":\"$due\",\"priority\":\"${priorities[i % 3]}\",\"due_granularity\":\"day\"}" "$1" >>"$work/tasks.cfg"
  done
  run_batch "$work/tasks.cfg"
}

fill() {  # db-name: the accounts, tasks and meeting; the answers nginx serves go to $work/www/<db>/
  token=$(sign_up "bench@example.org")
  [ -n "$token" ] || { echo "bench/service: sign-up failed" >&2; exit 1; }
  add_tasks "$token" 2000 bench

  # A meeting: its text is parsed, then candidates are adopted until it holds 200 tasks.
  local text="" i sha chars escaped_text have
  for i in $(seq 1 200); do text+="张三：请在周五前完成第${i}份季度报告。"$'\n'; done
  sha=$(printf '%s' "$text" | sha256sum | cut -d' ' -f1)
  chars=$(printf '%s' "$text" | LC_ALL=C.UTF-8 wc -m)
  meeting=$(post /api/meetings "{\"title\":\"基准会议\",\"meeting_date\":\"2026-01-05\",\"source_kind\":\"text\",\"raw_sha256\":\"$sha\",\"raw_chars\":$chars,\"segment_count\":1}" "$token" | field id)
  escaped_text=${text//$'\n'/\\n}
  post "/api/meetings/$meeting/parse" "{\"text\":\"$escaped_text\",\"base_date\":\"2026-01-05\"}" "$token" >/dev/null
  have=$(curl -fsS "$base/api/meetings/$meeting" -H "Authorization: Bearer $token" | field task_count)
  : >"$work/adopt.cfg"
  for i in $(seq $((have + 1)) 200); do
    block "/api/meetings/$meeting/tasks" "{\"text\":\"\",\"title\":\"adopted-$i\",\"priority\":\"medium\",\"confidence\":0.8,\"evidence_quote\":\"\",\"evidence_start_offset\":$(( (i - 1) * 20 )),\"evidence_end_offset\":$(( (i - 1) * 20 + 10 )),\"due_granularity\":\"unknown\"}" "$token" >>"$work/adopt.cfg"
  done
  [ -s "$work/adopt.cfg" ] && run_batch "$work/adopt.cfg"

  # Many accounts, each with one task that the mixed load rewrites.
  : >"$work/accounts.txt"
  local t first
  for i in $(seq 1 "$accounts"); do
    t=$(sign_up "bench-$i@example.org")
    add_tasks "$t" "$account_tasks" "a$i"
    first=$(curl -fsS "$base/api/tasks?limit=1" -H "Authorization: Bearer $t" | sed -n 's/.*"items":\[{"id":\([0-9]*\).*/\1/p')
    [ -n "$first" ] || { echo "bench/service: no task id for account $i" >&2; exit 1; }
    echo "$t $first" >>"$work/accounts.txt"
  done

  tasks_url="$base/api/tasks?limit=200"
  meeting_url="$base/api/meetings/$meeting/tasks"
  local www=$work/www/$1
  mkdir -p "$www"
  curl -fsS "$tasks_url" -H "Authorization: Bearer $token" -o "$www/tasks.json"
  curl -fsS "$meeting_url" -H "Authorization: Bearer $token" -o "$www/meeting-tasks.json"
  curl -fsS "$base/api/health" -o "$www/health.json"
  chmod 644 "$www/"*.json
  chmod 755 "$work/www" "$www"
}

start_nginx() {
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
  for _ in $(seq 1 50); do (exec 3<>"/dev/tcp/127.0.0.1/$nginx_port") 2>/dev/null && break; sleep 0.1; done
}

measure() {  # script url [token] [env...]: warms for 1 s, then prints wrk's RESULT line
  local script=$1 url=$2 tok=${3:-}
  shift 3 || shift $#
  env TESSALY_BENCH_TOKEN="$tok" "$@" taskset -c "$wrk_cpus" wrk -t4 -c"$connections" -d1s -s "bench/service/$script" "$url" >/dev/null
  env TESSALY_BENCH_TOKEN="$tok" "$@" taskset -c "$wrk_cpus" wrk -t4 -c"$connections" -d"$duration" \
    -s "bench/service/$script" "$url" | grep '^RESULT'
}
value() { sed -n "s/.* $1=\\([0-9.]*\\).*/\\1/p"; }
# The median of each figure over several RESULT lines, as one RESULT line (errors are summed).
combine() {
  local lines k
  lines=$(cat)
  printf 'RESULT'
  for k in rps p99_ms p50_ms; do
    printf ' %s=%s' "$k" "$(echo "$lines" | value "$k" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')"
  done
  printf ' errors=%s\n' "$(echo "$lines" | value errors | awk '{ s += $1 } END { print s + 0 }')"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }'; }
status=0
check_errors() {  # name result
  local errors
  errors=$(echo "$2" | value errors)
  [ "$errors" = 0 ] || { echo "bench/service: $errors failed requests on $1" >&2; status=1; }
}
row() { printf '%-40s %9s %12s %9s %9s %9s %8s\n' "$@"; }

mkdir -p "$work/www"
start_nginx
echo "machine: $(nproc) cpus, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for db in $dbs; do
  case $db in
    sqlite) url="sqlite:$work/bench.sqlite3" ;;
    postgresql)
      pg_dir=$work/pg
      mkdir -p "$pg_dir"
      url=$(bash service/tests/common/postgres_cluster.sh start "$pg_dir" $((20000 + RANDOM % 20000))) ;;
    *) echo "bench/service: unknown database $db" >&2; exit 2 ;;
  esac
  start_service "$url"
  fill "$db"
  echo "== $db"
  row "call" "bytes" "service r/s" "p99 ms" "nginx r/s" "p99 ms" "ratio"
  # GET /api/health is the transport's own reference: a tiny answer with no database work.
  for pair in "GET /api/tasks?limit=200|$tasks_url|tasks.json|report.lua" \
    "GET /api/meetings/{id}/tasks|$meeting_url|meeting-tasks.json|report.lua" \
    "GET /api/health|$base/api/health|health.json|report.lua" \
    "GET /api/tasks?limit=200, uncached|$tasks_url|tasks.json|uncached.lua" \
    "GET /api/meetings/{id}/tasks, uncached|$meeting_url|meeting-tasks.json|uncached.lua"; do
    IFS='|' read -r name u file script <<<"$pair"
    svc="" ngx=""
    for _ in $(seq "$repeat"); do
      svc+=$(measure "$script" "$u" "$token")$'\n'
      ngx+=$(measure report.lua "http://127.0.0.1:$nginx_port/$db/$file" "")$'\n'
    done
    svc=$(printf '%s' "$svc" | combine) ngx=$(printf '%s' "$ngx" | combine)
    check_errors "$name" "$svc"
    svc_rps=$(echo "$svc" | value rps)
    ngx_rps=$(echo "$ngx" | value rps)
    row "$name" "$(stat -c %s "$work/www/$db/$file")" "$svc_rps" "$(echo "$svc" | value p99_ms)" "$ngx_rps" \
      "$(echo "$ngx" | value p99_ms)" "$(ratio "$svc_rps" "$ngx_rps")"
  done
  reads="" mixed=""
  for _ in $(seq "$repeat"); do
    reads+=$(measure mixed.lua "$base/" "" TESSALY_BENCH_ACCOUNTS="$work/accounts.txt" TESSALY_BENCH_WRITE_EVERY=0)$'\n'
    mixed+=$(measure mixed.lua "$base/" "" TESSALY_BENCH_ACCOUNTS="$work/accounts.txt" TESSALY_BENCH_WRITE_EVERY=21)$'\n'
  done
  reads=$(printf '%s' "$reads" | combine) mixed=$(printf '%s' "$mixed" | combine)
  check_errors "the $accounts-account reads" "$reads"
  check_errors "the mixed load" "$mixed"
  reads_rps=$(echo "$reads" | value rps) mixed_rps=$(echo "$mixed" | value rps)
  row "$accounts accounts, reads only" "" "$reads_rps" "$(echo "$reads" | value p99_ms)" "" "" ""
  row "$accounts accounts, 1 write per 20 reads" "" "$mixed_rps" "$(echo "$mixed" | value p99_ms)" "" "" \
    "$(ratio "$mixed_rps" "$reads_rps")"
  stop_service
  if [ "$db" = postgresql ]; then
    bash service/tests/common/postgres_cluster.sh stop "$pg_dir" >/dev/null 2>&1 || true
    pg_dir=""
  fi
done
echo "goals: ratio >= 0.5 and p99 < 20 ms for both lists, uncached >= 3000 r/s, mixed ratio >= 0.7"
echo "($connections connections, servers on cpus $server_cpus, wrk on $wrk_cpus; load average now $(cut -d' ' -f1-3 /proc/loadavg))"

[ "${TESSALY_BENCH_EXTRAS:-1}" = 0 ] && exit $status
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

#!/usr/bin/env bash
# RSS after 120 re-parses of a 1.5 MB text (memory.py) with the service's allocator and with the allocators
# from Debian that were weighed against it. Never run as a test.
set -euo pipefail
cd "$(dirname "$0")/../.."
service_bin=${TESSALY_SERVICE_BIN:-build/bin/tessaly-service}
[ -n "${TESSALY_BENCH_SKIP_BUILD:-}" ] || bash scripts/build.sh >/dev/null
lib=/usr/lib/x86_64-linux-gnu
/usr/bin/python3 bench/service/memory.py "$service_bin"
for alloc in "$lib/libjemalloc.so.2" "$lib/libmimalloc.so.2"; do
  if [ -e "$alloc" ]; then
    /usr/bin/python3 bench/service/memory.py "$service_bin" "LD_PRELOAD=$alloc"
  else
    echo "bench/service: $alloc is missing (apt-get install libjemalloc2 libmimalloc2.0)"
  fi
done

#!/usr/bin/env bash
# Every test: C++ under AddressSanitizer/UBSan, a short fuzz run, the UI's unit tests, the desktop host
# under Xvfb and the end-to-end tests in Chromium against a real service.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

echo "test: formatting (clang-format, Prettier)"
git ls-files '*.cpp' '*.hpp' '*.cc' '*.h' | xargs clang-format --dry-run -Werror
(cd frontend && npm run --silent format:check)

bash scripts/build.sh
jobs=${TESSALY_JOBS:-$(nproc)}  # TESSALY_JOBS bounds parallel compiles on a shared machine

echo "test: C++ (ASan/UBSan), on SQLite and on a PostgreSQL cluster of its own"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSALY_SANITIZE=ON -DTESSALY_HOST=OFF >/dev/null
cmake --build build/asan -j "$jobs"
pg_dir=$(mktemp -d /tmp/tessaly-pg.XXXXXX)
chmod 755 "$pg_dir"  # under root the cluster runs as the postgres account, which must reach it
pg_port=$((20000 + RANDOM % 20000))
stop_pg() { bash service/tests/common/postgres_cluster.sh stop "$pg_dir" >/dev/null 2>&1 || true; rm -rf "$pg_dir"; }
trap stop_pg EXIT
TESSALY_TEST_POSTGRES_URL=$(bash service/tests/common/postgres_cluster.sh start "$pg_dir" "$pg_port")
export TESSALY_TEST_POSTGRES_URL
(cd build/asan && ctest --output-on-failure -j "$jobs")
echo "test: the HTTP-level suite again, with the service on PostgreSQL"
(cd build/asan && TESSALY_TEST_SERVER_DB=postgresql ctest -L api --output-on-failure -j "$jobs")
stop_pg
trap - EXIT

echo "test: fuzz (short)"
bash scripts/fuzz.sh 20

if [ -f frontend/package.json ]; then
  echo "test: UI unit"
  (cd frontend && npm run --silent test:unit)
fi

echo "test: desktop host"
bash scripts/test-host.sh

if [ -f frontend/package.json ]; then
  echo "test: end-to-end"
  (cd frontend && npm run --silent test:e2e)
fi
echo "test: all passed"

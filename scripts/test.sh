#!/usr/bin/env bash
# Every test: C++ under AddressSanitizer/UBSan, a short fuzz run, the UI's unit tests, the desktop host
# under Xvfb and the end-to-end tests in Chromium against a real service.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
jobs=$(nproc)

echo "test: C++ (ASan/UBSan)"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSALY_SANITIZE=ON -DTESSALY_HOST=OFF >/dev/null
cmake --build build/asan -j "$jobs"
(cd build/asan && ctest --output-on-failure -j "$jobs")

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

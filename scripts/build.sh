#!/usr/bin/env bash
# Builds the UI (frontend/dist) and the release binaries (build/bin/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >/dev/null
jobs=${TESSALY_JOBS:-$(nproc)}  # TESSALY_JOBS bounds parallel compiles on a shared machine

if [ -f frontend/package.json ]; then
  echo "build: frontend"
  (cd frontend && npm run --silent build)
fi

echo "build: C++ (release)"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$PWD/build/bin" >/dev/null
cmake --build build/release -j "$jobs"

#!/usr/bin/env bash
# Builds the analysis benchmark in release mode and prints its figures.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S bench/analysis -B build/bench-analysis -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench-analysis -j 4 >/dev/null
build/bench-analysis/bench_analysis --benchmark_counters_tabular=true "$@"

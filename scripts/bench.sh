#!/usr/bin/env bash
# Runs every benchmark in bench/ and prints its figures (and ratios against its reference where it has one).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
for b in analysis service ui host; do
  if [ -x "bench/$b/run.sh" ] || [ -f "bench/$b/run.sh" ]; then
    echo "== bench/$b"
    bash "bench/$b/run.sh"
  fi
  if [ "$b" = analysis ]; then
    echo "== bench/analysis/score"
    bench/analysis/score --part dev  # the held-out part is scored by hand, only to check generalisation
  fi
done

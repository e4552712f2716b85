#!/usr/bin/env bash
# UI benchmark: first-load sizes of the sign-in page and the task list, and the time to show 500 tasks.
# Builds frontend/dist first (unless TESSALY_DIST_DIR names a build to measure) and needs
# build/bin/tessaly-service (make build); TESSALY_SERVICE_BIN overrides the binary.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ -z "${TESSALY_DIST_DIR:-}" ]; then
  log="$(mktemp)"
  if ! (cd frontend && npm run build >"$log" 2>&1); then
    cat "$log" >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
fi
exec node bench/ui/run.mjs "$@"

#!/usr/bin/env bash
# UI benchmark: first-load sizes of the sign-in page and the task list, and the time to show 500 tasks.
# Needs frontend/dist and build/bin/tessaly-service (make build); TESSALY_SERVICE_BIN overrides the binary.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec node bench/ui/run.mjs "$@"

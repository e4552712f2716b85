#!/usr/bin/env bash
# Installs every Debian and npm dependency of the build and the tests; with --bench also the tools that only
# the benchmarks use (scripts/bench.sh asks for them). Safe to run again: it installs only what is missing
# and never asks a question.
set -euo pipefail
cd "$(dirname "$0")/.."

debian_packages=(
  build-essential cmake ninja-build pkg-config git ca-certificates curl
  clang libclang-rt-14-dev clang-format
  libboost1.81-all-dev libboost-json1.81-dev libsqlite3-dev sqlite3 libpq-dev postgresql
  libsodium-dev libssl-dev libcurl4-openssl-dev libbrotli-dev brotli
  libwebkit2gtk-4.1-dev libgtk-3-dev libayatana-appindicator3-dev librsvg2-bin
  libgtest-dev libgmock-dev
  chromium fonts-noto-cjk fonts-noto-color-emoji unzip zip
  gstreamer1.0-plugins-bad  # without it the desktop window's MediaRecorder takes none of the recording formats
  xvfb xdotool x11-utils dbus-x11 openbox at-spi2-core trayer
  python3-icalendar espeak-ng
)
bench_packages=(libbenchmark-dev wrk nginx-light libjemalloc2 libmimalloc2.0)
case "${1:-}" in
  "") ;;
  --bench) debian_packages+=("${bench_packages[@]}") ;;
  *) echo "usage: setup.sh [--bench]" >&2; exit 2 ;;
esac

missing=()
for p in "${debian_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ -f frontend/package-lock.json ]; then
  stamp=frontend/node_modules/.package-lock.json
  if [ ! -f "$stamp" ] || [ frontend/package-lock.json -nt "$stamp" ]; then
    echo "setup: npm ci in frontend/"
    (cd frontend && npm ci --no-audit --no-fund --loglevel=error)
  fi
fi
echo "setup: all dependencies present"

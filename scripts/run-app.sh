#!/usr/bin/env bash
# Installs what is needed, builds Tolvar Split and starts the desktop application.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --run
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting the application on a virtual X display (xvfb-run)." >&2
  exec xvfb-run -a -s "-screen 0 1280x800x24" build/TolvarSplit
fi
exec build/TolvarSplit

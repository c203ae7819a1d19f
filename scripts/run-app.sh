#!/usr/bin/env bash
# Installs what is needed, builds Tolvar Split and starts the desktop application.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --run
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # No desktop: the window goes on a virtual X display, which nobody sees;
  # say where it is, how to take a picture of it and how to stop it.
  exec xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    {
      echo "No display found: the application runs on the virtual X display $DISPLAY (xvfb-run),"
      echo "where nobody can see it. To take a picture of it, from another shell:"
      echo "  XAUTHORITY=$XAUTHORITY import -display $DISPLAY -window root tolvar-split.png"
      echo "To stop it: Ctrl-C here, or from another shell: kill $$"
    } >&2
    exec build/TolvarSplit'
fi
exec build/TolvarSplit

#!/usr/bin/env bash
# Installs what is missing, builds and starts Wurzelhain (under xvfb-run when
# there is no display). Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
WZH_BUILD_BENCH=OFF bash scripts/build.sh -DWZH_BUILD_TESTS=OFF -DWZH_BUILD_BENCH=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/wurzelhain "$@"
fi
exec build/bin/wurzelhain "$@"

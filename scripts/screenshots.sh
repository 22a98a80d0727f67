#!/usr/bin/env bash
# Writes pictures of the program's windows (PNG) into OUT_DIR, in German and English or in the
# one language given: scripts/screenshots.sh OUT_DIR [de|en] [scene filter]
# Builds the screenshot program first when needed (in build/ or $WZH_BUILD_DIR, with -j
# $WZH_JOBS). Runs under Xvfb when xvfb-run is there, offscreen otherwise
# (WZH_SCREENSHOT_PLATFORM=offscreen forces that). The filter picks scenes by name, as
# --gtest_filter does (e.g. 'EditorScenes.*'); --list lists them.
set -euo pipefail
usage() { echo "usage: $0 OUT_DIR [de|en] [scene filter]   or   $0 --list" >&2; exit 2; }
[ $# -ge 1 ] || usage
cd "$(dirname "$0")/.."
BUILD_DIR="${WZH_BUILD_DIR:-build}"
JOBS="${WZH_JOBS:-$(nproc)}"

# Configured once (with the tests, which the program borrows from); then only brought up to date.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if grep -qs 'wzh_screenshots' "$BUILD_DIR/build.ninja"; then
  source scripts/ccache-env.sh
  cmake --build "$BUILD_DIR" -j "$JOBS" --target wzh_screenshots >"$log" 2>&1 || { cat "$log"; exit 1; }
else
  WZH_BUILD_DIR="$BUILD_DIR" WZH_JOBS="$JOBS" WZH_BUILD_TARGET=wzh_screenshots \
    bash scripts/build.sh -DWZH_BUILD_TESTS=ON >"$log" 2>&1 || { cat "$log"; exit 1; }
fi
program="$BUILD_DIR/bin/wzh_screenshots"

if [ "$1" = "--list" ]; then
  QT_QPA_PLATFORM=offscreen "$program" --gtest_list_tests
  exit 0
fi

out="$1"
case "${2:-}" in
  "") language="" ;;
  de) language=German ;;
  en) language=English ;;
  *) usage ;;
esac
filter="${3:-*}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

# The public sample files beside the project; from a git worktree, beside its main checkout.
if [ -z "${WZH_TESTDATA:-}" ] && [ ! -d ../shared/testdata ]; then
  common="$(git rev-parse --git-common-dir 2>/dev/null || true)"
  [ -n "$common" ] && [ -d "$common/../../shared/testdata" ] &&
    export WZH_TESTDATA="$(cd "$common/../../shared/testdata" && pwd)"
fi
export WZH_SCREENSHOT_DIR="$out"
export WZH_SCREENSHOT_LANGUAGE="$language"
args=(--gtest_filter="$filter" --gtest_brief=1)
if [ "${WZH_SCREENSHOT_PLATFORM:-xcb}" != offscreen ] && command -v xvfb-run >/dev/null; then
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$program" "${args[@]}"
else
  QT_QPA_PLATFORM=offscreen "$program" "${args[@]}"
fi
echo "$(find "$out" -maxdepth 1 -name '*.png' | wc -l) pictures in $out"

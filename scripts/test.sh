#!/usr/bin/env bash
# Installs what is missing, builds Wurzelhain with its tests and runs the whole
# test suite. Extra arguments go to cmake's configure step. The benchmarks are
# built only with WZH_BUILD_BENCH=ON (they never run as tests).
#
# --sanitize (first argument) builds and runs the suite under AddressSanitizer and
# UndefinedBehaviorSanitizer instead: into build-asan/ (or $WZH_BUILD_DIR) with debug
# information, the block pools handing every node back to the heap so a freed node
# used again is reported; each test stops at its first report.
#
# --tsan (first argument) builds the model and file format tests under ThreadSanitizer into
# build-tsan/ (or $WZH_BUILD_DIR) and runs the tests that work on several threads at once; a
# race is a failing test. tsan.supp names the reports of Qt's own code that are no races.
set -euo pipefail
cd "$(dirname "$0")/.."
timeout=600
if [[ "${1:-}" == "--sanitize" ]]; then
    shift
    export WZH_BUILD_DIR="${WZH_BUILD_DIR:-build-asan}"
    export WZH_BUILD_TYPE="${WZH_BUILD_TYPE:-RelWithDebInfo}"
    # Qt and the fonts keep memory to the end on purpose: leaks are not checked.
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
    set -- -DWZH_SANITIZE=ON "$@"
    timeout=1800
fi
if [[ "${1:-}" == "--tsan" ]]; then
    shift
    export WZH_BUILD_DIR="${WZH_BUILD_DIR:-build-tsan}"
    export WZH_BUILD_TYPE="${WZH_BUILD_TYPE:-RelWithDebInfo}"
    export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=0 second_deadlock_stack=1 suppressions=$PWD/tsan.supp}"
    bash scripts/setup.sh
    for target in test_model test_fileformats; do
        WZH_BUILD_TARGET=$target bash scripts/build.sh -DWZH_SANITIZE_THREAD=ON -DWZH_BUILD_TESTS=ON \
            -DWZH_BUILD_BENCH=OFF "$@"
    done
    export QT_QPA_PLATFORM=offscreen
    cd "$WZH_BUILD_DIR"
    # The suites whose tests run threads of their own, or whose reading runs on a second core.
    threaded='^(TagTable|Xref|Walks|BlockPool|GedcomSniffer|WzhPersonsAheadTest|FamilyWriters'
    threaded+='|GedcomLinesReadAside|GedcomCompletionSplitTest|FamiliesOnThreads|OpenFileState|DatabaseFamily)\.'
    exec ctest --output-on-failure --timeout 1800 -j "${WZH_JOBS:-$(nproc)}" -R "$threaded"
fi
bash scripts/setup.sh
bash scripts/build.sh -DWZH_BUILD_TESTS=ON -DWZH_BUILD_BENCH="${WZH_BUILD_BENCH:-OFF}" "$@"
export QT_QPA_PLATFORM=offscreen
cd "${WZH_BUILD_DIR:-build}"
ctest --output-on-failure --timeout "$timeout" -j "${WZH_JOBS:-$(nproc)}"

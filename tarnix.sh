#!/usr/bin/env bash
# One script behind the README's commands: install what is missing, build, run or test.
#   ./tarnix.sh run [args]   install, build and start the program
#   ./tarnix.sh test         install, build with sanitizers and run the whole test suite
#   ./tarnix.sh build        build the program only
#   ./tarnix.sh tsan [ARGS]  build the threaded tests with ThreadSanitizer and run them (gtest ARGS)
#   ./tarnix.sh bench NAME   build and run one benchmark (bench/NAME.cpp)
#   ./tarnix.sh fuzz NAME    build fuzz target NAME with clang's libFuzzer and run it
#   ./tarnix.sh fuzz-check   build every fuzz target with clang and run each over its corpus
#                            once, unless nothing they build from changed since the last check
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
JOBS=${TARNIX_JOBS:-$(nproc 2>/dev/null || echo 2)}
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=true
export CCACHE_COMPILERCHECK=content

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the Debian packages listed in deps/apt/*.txt that are not installed yet.
install_deps() {
    local wanted=() missing=() pkg
    while read -r pkg; do
        [ -n "$pkg" ] && wanted+=("$pkg")
    done < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$ROOT"/deps/apt/*.txt | sort -u)
    for pkg in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# Phase times of a command: each phase's wall time and the user + system CPU time of all it ran
# (as /usr/bin/time counts them), printed as a table when the command ends, even on a failure.
phase_log=
phase() {
    if [ -z "$phase_log" ]; then
        phase_log=$(mktemp)
        trap print_phases EXIT
    fi
    times > "$phase_log.times"
    printf '%s %s %s\n' "$1" "$EPOCHREALTIME" "$(awk '{ for (i = 1; i <= NF; i++) { split($i, t, "m"); cpu += t[1] * 60 + t[2] } } END { printf "%.2f", cpu }' "$phase_log.times")" >> "$phase_log"
}
print_phases() {
    phase end
    awk 'NR > 1 { printf "%-10s %10.1f %10.1f\n", name, $2 - wall, $3 - cpu; total_wall += $2 - wall; total_cpu += $3 - cpu }
         { name = $1; wall = $2; cpu = $3 }
         BEGIN { printf "%-10s %10s %10s\n", "phase", "wall s", "CPU s" }
         END { printf "%-10s %10.1f %10.1f\n", "total", total_wall, total_cpu }' "$phase_log"
    rm -f "$phase_log" "$phase_log.times"
}

configure_and_build() {
    local dir=$1
    shift
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$JOBS"
}

configure_fuzz() {
    cmake -S "$ROOT" -B "$ROOT/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNIX_LIBFUZZER=ON \
        -DTARNIX_SANITIZE=ON -DTARNIX_BENCH=OFF -DCMAKE_C_COMPILER=clang \
        -DCMAKE_CXX_COMPILER=clang++ >/dev/null
}

# What the fuzz targets are built from: every tracked or new file outside tests/, bench/ and app/
# (they link every library, not the program), by name and content, and clang's version. Empty
# without git.
fuzz_fingerprint() {
    git -C "$ROOT" rev-parse --git-dir >/dev/null 2>&1 || return 0
    local files
    files=$(cd "$ROOT" && git ls-files -co --exclude-standard -- . ':!tests' ':!bench' ':!app' ':!*.md' \
        ':!fuzz/clang_checked' | LC_ALL=C sort | while IFS= read -r f; do [ -f "$f" ] && printf '%s\n' "$f"; done)
    {
        clang++ --version | head -n 1
        printf '%s\n' "$files"
        (cd "$ROOT" && printf '%s\n' "$files" | git hash-object --stdin-paths)
    } | sha256sum | cut -d ' ' -f 1
}

# GCC builds the tests, so only a clang build shows what clang alone refuses. The build costs
# far more than the rest of the test command, so it runs only when its sources changed since
# fuzz/clang_checked was written (a developer's run writes it; commit it with the change).
fuzz_check() {
    local stamp="$ROOT/fuzz/clang_checked" now src name targets=() count=0
    now=$(fuzz_fingerprint)
    if [ -n "$now" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$now" ]; then
        echo "fuzz-check: skipped, nothing the fuzz targets build from changed since fuzz/clang_checked"
        return 0
    fi
    configure_fuzz
    for src in "$ROOT"/fuzz/*.cpp; do
        name=$(basename "$src" .cpp)
        targets+=("fuzz_$name")
    done
    cmake --build "$ROOT/build/fuzz" -j "$JOBS" --target "${targets[@]}"
    export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    export LSAN_OPTIONS=suppressions=$ROOT/tests/lsan.supp:print_suppressions=0
    for src in "$ROOT"/fuzz/*.cpp; do
        name=$(basename "$src" .cpp)
        mkdir -p "$ROOT/build/fuzz/corpus/$name"
        if ! (cd "$ROOT" && "$ROOT/build/fuzz/fuzz/fuzz_$name" -runs=1 \
                "$ROOT/build/fuzz/corpus/$name" "$ROOT/fuzz/corpus/$name" \
                >"$ROOT/build/fuzz/corpus/$name.log" 2>&1); then
            echo "fuzz-check: fuzz_$name failed over its corpus:"
            tail -n 40 "$ROOT/build/fuzz/corpus/$name.log"
            return 1
        fi
        count=$((count + 1))
    done
    if [ -n "$now" ]; then
        printf '%s\n' "$now" >"$stamp"
    fi
    echo "fuzz-check: $count targets built with clang and run over their corpora; fuzz/clang_checked records this tree"
}

cmd=${1:-}
[ $# -gt 0 ] && shift
case "$cmd" in
    run)
        install_deps
        configure_and_build "$ROOT/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNIX_TESTS=OFF -DTARNIX_BENCH=OFF
        exec "$ROOT/build/release/app/tarnix" "$@"
        ;;
    build)
        install_deps
        configure_and_build "$ROOT/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNIX_TESTS=OFF -DTARNIX_BENCH=OFF
        ;;
    test)
        phase install
        install_deps
        phase configure
        cmake -S "$ROOT" -B "$ROOT/build/ci" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNIX_SANITIZE=ON \
            -DTARNIX_BENCH=OFF >/dev/null
        phase build
        cmake --build "$ROOT/build/ci" -j "$JOBS"
        phase tests
        export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
        export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
        export LSAN_OPTIONS=suppressions=$ROOT/tests/lsan.supp:print_suppressions=0
        runner=()
        if command -v xvfb-run >/dev/null 2>&1; then
            runner=(xvfb-run -a -s "-screen 0 1280x1024x24")
        fi
        "${runner[@]}" ctest --test-dir "$ROOT/build/ci" --output-on-failure -j "$JOBS" --timeout 600 "$@"
        # A selection of tests (ctest ARGS) leaves the clang build out.
        if [ $# -eq 0 ]; then
            phase fuzz
            fuzz_check
        fi
        ;;
    fuzz-check)
        install_deps
        fuzz_check
        ;;
    tsan)
        # The tests that run a worker beside the UI thread (the store window's sign-in again, the
        # sign-in dialog, Sync Library, the finished fonts and the library's design import among
        # them), PostScript runs on two threads at once, the publish runs' progress sink, the
        # download queue under its transfers' threads and the online account's requests and
        # downloads on theirs; ARGS replace the default selection and go to every test program.
        install_deps
        cmake -S "$ROOT" -B "$ROOT/build/tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNIX_TSAN=ON \
            -DTARNIX_BENCH=OFF >/dev/null
        cmake --build "$ROOT/build/tsan" -j "$JOBS" --target ui_tests formats_tests \
            library_tests
        export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$ROOT/tests/tsan.supp
        cd "$ROOT"
        if [ $# -eq 0 ]; then
            "$ROOT/build/tsan/tests/ui_tests" \
                --gtest_filter='ProgressDialogTest.*:TraceBackground.*:StoreSignInAgain.*:SignInDialog.*:MissingDesigns.*:DownloadedFont.*:LibraryImportDialogs.*'
            "$ROOT/build/tsan/tests/formats_tests" --gtest_filter='PostscriptContexts.*:PublishProgress.*'
            "$ROOT/build/tsan/tests/library_tests" \
                --gtest_filter='DownloadQueue.*:DownloadQueueThreads.*:AccountTest.*:AccountTransferTest.*'
        else
            "$ROOT/build/tsan/tests/ui_tests" "$@"
            "$ROOT/build/tsan/tests/formats_tests" "$@"
            "$ROOT/build/tsan/tests/library_tests" "$@"
        fi
        ;;
    bench)
        install_deps
        configure_and_build "$ROOT/build/bench" -DCMAKE_BUILD_TYPE=Release -DTARNIX_TESTS=OFF
        name=${1:?benchmark name}
        shift
        "$ROOT/build/bench/bench/$name" "$@"
        ;;
    fuzz)
        install_deps
        name=${1:?fuzz target name}
        shift
        configure_fuzz
        cmake --build "$ROOT/build/fuzz" -j "$JOBS" --target "fuzz_$name"
        # New inputs go to a scratch corpus; the checked-in one only seeds it.
        mkdir -p "$ROOT/build/fuzz/corpus/$name"
        "$ROOT/build/fuzz/fuzz/fuzz_$name" "$ROOT/build/fuzz/corpus/$name" "$ROOT/fuzz/corpus/$name" "$@"
        ;;
    *)
        sed -n '2,9p' "$0"
        exit 2
        ;;
esac

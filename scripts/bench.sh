#!/usr/bin/env bash
# make bench: builds the program in release mode (build-bench) and prints the
# table of its figures beside their goals (bench/run_bench.py says how each is
# measured). Extra arguments go to run_bench.py, e.g. --rounds 50 or
# --json figures.json. The exit status is 0 whether or not every goal is met:
# the table says which are.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${BENCH_BUILD:-build-bench}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DGIUDIZIO_BENCH=ON -DGIUDIZIO_TESTS=OFF >/dev/null
# The build's output goes to a log, shown only when the build fails.
cmake --build "$build" -j "$(nproc)" --target giudizio giudizio_frames bench_window words_bench >"$build/build.log" 2>&1 ||
  { cat "$build/build.log"; exit 1; }
# The browser page, measured in Chromium.
web_build="$build/web"
JOBS="$(nproc)" ./scripts/build-web.sh "$web_build" >"$build/web-build.log" 2>&1 ||
  { cat "$build/web-build.log"; exit 1; }
python3 bench/run_bench.py --build "$build" --web "$web_build/giudizio.html" "$@"

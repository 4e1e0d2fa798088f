#!/usr/bin/env bash
# Builds the fuzzers (clang, libFuzzer, address and undefined-behaviour
# sanitizers) in build-fuzz and runs its targets (the whole program, the key
# decoder, the class roster's reader, the spreadsheet reader) side by side for a bounded
# time, starting from fuzz/corpus. An input that breaks a rule is copied to
# fuzz/regressions/TARGET/, where tests/fuzz_regressions replays it from then
# on, and the script fails.
#
#   scripts/fuzz.sh [SECONDS]     each target runs SECONDS (default 60)
#   FUZZ_BUILD=dir                the build directory (default build-fuzz)
#   FUZZ_JOBS=n                   parallel workers per target (default 1)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
build="${FUZZ_BUILD:-build-fuzz}"
workers="${FUZZ_JOBS:-1}"
targets=(program key_decoder roster spreadsheet)

CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGIUDIZIO_FUZZ=ON -DGIUDIZIO_TESTS=OFF \
  -DGIUDIZIO_SANITIZE=ON -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -fsanitize-coverage-ignorelist=$PWD/fuzz/coverage_ignore.txt -fsanitize-ignorelist=$PWD/fuzz/coverage_ignore.txt" >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

pids=()
for t in "${targets[@]}"; do
  # The working corpus grows in the build directory; fuzz/corpus keeps the seeds.
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
  cp -n fuzz/corpus/"$t"/* "$build/corpus/$t/" 2>/dev/null || true
  flags=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=4096 -print_final_stats=1
         -artifact_prefix="$build/artifacts/$t/")
  if [ "$workers" -gt 1 ]; then flags+=(-fork="$workers" -ignore_crashes=0); fi
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/fuzz_$t" "${flags[@]}" "$build/corpus/$t" fuzz/regressions/"$t" >"$build/fuzz_$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    echo "fuzz_$t: no rule broken in ${seconds} s ($(grep -oE '^#[0-9]+' "$build/fuzz_$t.log" | tail -1 | tr -d '#') inputs run)"
  else
    status=1
    echo "fuzz_$t: FAILED; the end of $build/fuzz_$t.log:"
    tail -40 "$build/fuzz_$t.log"
    for f in "$build/artifacts/$t"/*; do
      [ -f "$f" ] || continue
      cp "$f" fuzz/regressions/"$t"/
      echo "saved $(basename "$f") to fuzz/regressions/$t/ (replayed by ctest -R FuzzRegressions)"
    done
  fi
done
exit "$status"

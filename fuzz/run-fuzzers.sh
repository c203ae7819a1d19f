#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   bash fuzz/run-fuzzers.sh [SECONDS_PER_TARGET] [TARGET...]
# SECONDS_PER_TARGET defaults to 150; the targets default to all four.
# Crashes are written to build-fuzz/artifacts/, new inputs to build-fuzz/corpus/
# (the seeds in fuzz/corpus/ stay as they are). Exits non-zero on a finding.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-150}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_ini fuzz_whole_number fuzz_path_rules fuzz_join_series)
cxx="${CXX_FUZZ:-$(command -v clang++-14 || command -v clang++)}"
build=build-fuzz

cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$build" -j2 --target "${targets[@]}"

mkdir -p "$build/artifacts"
# fuzz_ini saves its file thousands of times a second: keep it in memory.
scratch="$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/tolvar-fuzz.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target: ${seconds}s =="
  log="$build/$target.log"
  if ! TOLVAR_FUZZ_DIR="$scratch" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 "$build/$target" -max_total_time="$seconds" \
      -max_len=8192 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
      "$corpus" "fuzz/corpus/$target" >"$log" 2>&1; then
    status=1
    echo "FINDING in $target (see $log and $build/artifacts/)"
  fi
  grep -E "^(stat::number_of_executed_units|stat::new_units_added|#[0-9]+ +DONE)" "$log" || tail -n 5 "$log"
done
exit "$status"

#!/usr/bin/env bash
# Runs one libFuzzer target of fuzz/ for SECONDS (TARGET "all": each in turn), after building it in build-asan:
#   scripts/fuzz.sh panel_reply 600
# The target starts from its seed corpus in fuzz/corpus/TARGET and keeps what it learns in
# build-asan/fuzz/corpus/TARGET; a finding is saved as build-asan/fuzz/TARGET-crash-... and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: $0 TARGET|all SECONDS (targets: $(ls fuzz/corpus | tr '\n' ' '))"
target=${1:?$usage}
seconds=${2:?$usage}
if [ "$target" = all ]; then
  targets=($(ls fuzz/corpus))
else
  [ -d "fuzz/corpus/$target" ] || { echo "$usage" >&2; exit 2; }
  targets=("$target")
fi

scripts/sanitizer-build.sh asan "${targets[@]/#/fuzz_}" >/dev/null
# Several targets write a file a case: on a memory file system their syncs cost nothing.
[ -z "${TMPDIR:-}" ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for t in "${targets[@]}"; do
  mkdir -p "build-asan/fuzz/corpus/$t"
  log="build-asan/fuzz/$t.log"
  if build-asan/bin/fuzz_"$t" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
       -artifact_prefix="build-asan/fuzz/$t-" "build-asan/fuzz/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz_$t: ${runs:-?} executions in $seconds s, nothing found"
  else
    echo "fuzz_$t: FINDING (log: $log)" >&2
    grep -E -A30 "^==[0-9]+==|oracle failed|runtime error|deadly signal" "$log" | head -60 >&2
    status=1
  fi
done
exit $status

#!/usr/bin/env bash
# Runs every libFuzzer target of build-fuzz/ for SECONDS seconds, all at once (each is one
# thread), from its seeds and regressions. New inputs go to build-fuzz/corpus/<target>/, crashes
# to build-fuzz/crashes/<target>/. Prints executions and coverage per target; exits 1 on any crash.
set -uo pipefail
build=${1:-build-fuzz}
seconds=${2:-60}
here=$(cd "$(dirname "$0")/.." && pwd)
targets=$(cat "$build/fuzz/targets.txt")
# System libraries keep process-wide caches until exit; `make` sets the same.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/scripts/lsan.supp:print_suppressions=0}

pids=()
for t in $targets; do
  mkdir -p "$build/corpus/$t" "$build/crashes/$t" "$build/logs"
  dirs=("$build/corpus/$t" "$here/fuzz/corpus/$t")
  [ -d "$here/fuzz/regressions/$t" ] && dirs+=("$here/fuzz/regressions/$t")
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$t/" "${dirs[@]}" > "$build/logs/$t.log" 2>&1 &
  pids+=($!)
done

status=0
i=0
printf '%-16s %12s %10s %8s %8s  %s\n' target executions exec/s cov ft result
for t in $targets; do
  wait "${pids[$i]}"
  rc=$?
  i=$((i + 1))
  log="$build/logs/$t.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  result=ok
  if [ "$rc" -ne 0 ]; then
    result="CRASH (exit $rc; see $log and $build/crashes/$t/)"
    status=1
  fi
  printf '%-16s %12s %10s %8s %8s  %s\n' "$t" "${runs:-?}" "${speed:-?}" "${cov:-?}" "${ft:-?}" "$result"
done
exit $status

#!/usr/bin/env bash
# soak.sh [RUNS] [CORES]: the proof that the test command holds on a busy machine. Clones the
# committed tree afresh, then, pinned to CORES (default 0-7) with one CPU burner per core beside
# it on the same cores, runs the whole test command once (set-up, builds, every suite, fuzz;
# timed) and the three suites RUNS-1 more times (RUNS defaults to 10). Prints each round's
# failed tests and the totals; exits non-zero if any test failed. The clone stays in
# $SOAK_DIR (default /tmp/confdesk-soak) for a look at the logs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10}
cores=${2:-0-7}
dir=${SOAK_DIR:-/tmp/confdesk-soak}
count=$(taskset -c "$cores" nproc)

rm -rf "$dir"
git clone -q --no-local "$root" "$dir"

burners=()
step=""
stop_all() {
  [ -z "$step" ] || kill -- "-$step" 2>/dev/null || true
  [ ${#burners[@]} -eq 0 ] || kill "${burners[@]}" 2>/dev/null || true
}
trap stop_all EXIT
trap 'exit 143' INT TERM
# pinned LOG DIR COMMAND...: runs COMMAND in DIR on the cores, in a process group of its own so
# that stopping the soak stops it and everything it started.
pinned() {
  local log=$1 where=$2 rc=0; shift 2
  (cd "$where" && exec setsid taskset -c "$cores" "$@") >"$log" 2>&1 &
  step=$!
  wait "$step" || rc=$?
  step=""
  return $rc
}
for _ in $(seq "$count"); do
  taskset -c "$cores" bash -c 'while :; do :; done' &
  burners+=($!)
done

report="$dir/soak.log"
failures=0
# note_round N LOG...: adds the failed tests of one round's ctest logs to the report.
note_round() {
  local round=$1; shift
  local failed
  failed=$(grep -hE '^\s+[0-9]+ - .* \((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception)' "$@" \
    2>/dev/null || true)
  if [ -n "$failed" ]; then
    failures=$((failures + $(wc -l <<<"$failed")))
    printf 'round %s failed:\n%s\n' "$round" "$failed" | tee -a "$report"
  else
    echo "round $round: no test failed" | tee -a "$report"
  fi
}

start=$(date +%s)
rc=0
pinned "$dir/round-1.log" "$dir" bash scripts/test.sh || rc=$?
echo "round 1 (the whole test command): $(( $(date +%s) - start )) s, exit $rc" | tee -a "$report"
note_round 1 "$dir"/build*/ctest.log
[ "$rc" -eq 0 ] || [ "$failures" -gt 0 ] || failures=1  # a build or fuzz failure counts too

source "$dir/scripts/suite_env.sh"
for round in $(seq 2 "$runs"); do
  logs=()
  for kind in plain asan tsan; do
    build="$dir/build"
    [ "$kind" = plain ] || build="$dir/build-$kind"
    suite_env "$kind"
    pinned "$build/ctest-round-$round.log" "$build" \
      ctest -j "$count" --timeout 300 --output-on-failure || true
    logs+=("$build/ctest-round-$round.log")
  done
  note_round "$round" "${logs[@]}"
done

echo "soak: $runs rounds of the three suites on cores $cores beside $count burners," \
  "$failures failed test runs" | tee -a "$report"
[ "$failures" -eq 0 ]

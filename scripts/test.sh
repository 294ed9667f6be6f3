#!/usr/bin/env bash
# Sets up, builds and runs every test: a normal build, clang's thread-safety analysis, an
# AddressSanitizer + UndefinedBehaviorSanitizer build, a ThreadSanitizer build, then a short run
# of the fuzz targets side by side.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
passed=0
failed=0
source "$root/scripts/suite_env.sh"

# run_ctest DIR: runs the suite in DIR and adds its counts to the totals.
run_ctest() {
  local log="$1/ctest.log" rc=0
  (cd "$1" && ctest --output-on-failure -j "$jobs" --timeout 300) 2>&1 | tee "$log" || rc=$?
  local line
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1 || true)
  if [ -n "$line" ]; then
    local bad total
    bad=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  fi
  return $rc
}

bash "$root/scripts/setup.sh"

bash "$root/scripts/build.sh" "$root/build"
status=0
suite_env plain
run_ctest "$root/build" || status=1

# Whatever compiler built the suite, clang checks what each mutex guards in the tests: syntax
# only, cheap. The fuzz build, with clang, checks the library and the client.
python3 "$root/scripts/check_thread_safety.py" "$root/build-tsa" || status=1

bash "$root/scripts/build.sh" "$root/build-asan" -DCONFKIT_SANITIZE=ON -DCONFKIT_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
suite_env asan
run_ctest "$root/build-asan" || status=1

bash "$root/scripts/build.sh" "$root/build-tsan" -DCONFKIT_TSAN=ON -DCONFKIT_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
suite_env tsan
run_ctest "$root/build-tsan" || status=1
suite_env plain

bash "$root/scripts/fuzz.sh" 60 || status=1

echo "tests: $passed passed, $failed failed"
exit $status

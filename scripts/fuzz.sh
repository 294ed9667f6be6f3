#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds the fuzz targets with clang and runs each for SECONDS (default 60),
# all side by side, so the wall time stays about SECONDS as targets are added.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
dir="$root/build-fuzz"
CC=clang CXX=clang++ bash "$root/scripts/build.sh" "$dir" -DCONFKIT_FUZZ=ON -DCONFKIT_TESTS=OFF \
  -DCONFKIT_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Decoders log every refusal; keep the fuzzers' home quiet so speed and disk stay sane.
home="$dir/home"
mkdir -p "$home/conf"
printf '[LOG]\nLOG_ENABLE=FALSE\n' > "$home/conf/brvk.ini"
chmod 600 "$home/conf/brvk.ini"
# fuzz_one NAME: runs one target; its output goes to its log, its result to NAME.rc.
fuzz_one() {
  local name=$1 corpus="$dir/corpus/$1" rc=0
  mkdir -p "$corpus"
  (cd "$dir" && BRVK_RT_HOME="$home" "$dir/fuzz/$name" -max_total_time="$seconds" \
      -print_final_stats=0 -error_exitcode=1 "$corpus" >"$dir/$name.log" 2>&1) || rc=$?
  echo "$rc" >"$dir/$name.rc"
}

shopt -s nullglob
names=()
for target in "$root"/fuzz/*_fuzz.cpp; do
  name=$(basename "$target" .cpp)
  names+=("$name")
  echo "fuzzing $name for ${seconds}s"
  fuzz_one "$name" &
done
wait
status=0
for name in "${names[@]}"; do
  rc=$(cat "$dir/$name.rc")
  echo "$name: exit $rc"
  tail -n 3 "$dir/$name.log"
  [ "$rc" = 0 ] || status=1
done
exit $status

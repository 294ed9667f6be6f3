#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds the fuzz targets with clang and runs each for SECONDS (default 60).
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
shopt -s nullglob
for target in "$root"/fuzz/*_fuzz.cpp; do
  name=$(basename "$target" .cpp)
  corpus="$dir/corpus/$name"
  mkdir -p "$corpus"
  echo "fuzzing $name for ${seconds}s"
  (cd "$dir" && BRVK_RT_HOME="$home" "$dir/fuzz/$name" -max_total_time="$seconds" -print_final_stats=0 \
      -error_exitcode=1 "$corpus" 2>&1 | tail -n 3)
done

#!/usr/bin/env bash
# build.sh DIR [cmake options...] [--targets TARGET...]: configures (once) and builds into DIR:
# the named targets, or everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
options=()
while [ $# -gt 0 ] && [ "$1" != --targets ]; do options+=("$1"); shift; done
targets=()
[ $# -gt 0 ] && { shift; targets=(--target "$@"); }
cmake -S "$root" -B "$dir" -G Ninja "${options[@]}" >/dev/null
# Ninja's own choice of jobs, two more than cores, keeps each core busy while a job waits.
cmake --build "$dir" "${targets[@]}"

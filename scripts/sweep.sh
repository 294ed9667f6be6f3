#!/usr/bin/env bash
# sweep.sh [KIND] [PROGRAMS] [COPIES] [CORES] [ROUNDS]: the proof that the test programs whose
# threads or sockets race hold when one program's threads starve while its peers' run, which a
# whole-suite soak does not show. In this checkout's build tree of KIND (plain: build, asan:
# build-asan, tsan: build-tsan; built already; default plain) it runs every ctest test that
# matches a line of PROGRAMS (default scripts/sweep-programs.txt) as COPIES copies at once
# (default 14), all pinned to CORES (default 0-6), one program after the other, ROUNDS times
# (default 3; every program once per round). Each copy runs under the suite's environment of
# KIND, with a TMPDIR, HOME and test-artifacts folder of its own (a test on an X server gets a
# display of its own from the server), and is stopped after SWEEP_LIMIT seconds (default 600).
# Meanwhile scripts/pid_squat.py (as root) takes the number of each process of the copies that
# ends after a few seconds of life, for a minute, as a busy machine whose numbers go round within
# a test's time may: a check that knows a process by its number alone then meets a stranger, and
# a signal sent to such a number reaches it, which counts as a failure too. Without root it is
# left out: only root may choose a new process's number, and chance alone meets it too rarely.
# Prints each program's failed copies (and any processes the kernel killed for want of memory
# meanwhile) and the totals, keeps the failed copies' logs in $SWEEP_DIR (default
# /tmp/confdesk-sweep-KIND) and exits non-zero if any copy failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-plain}
programs=${2:-$root/scripts/sweep-programs.txt}
copies=${3:-14}
cores=${4:-0-6}
rounds=${5:-3}
limit=${SWEEP_LIMIT:-600}
dir=${SWEEP_DIR:-/tmp/confdesk-sweep-$kind}
build="$root/build"
[ "$kind" = plain ] || build="$root/build-$kind"
[ -d "$build" ] || { echo "sweep: no build tree $build" >&2; exit 2; }

source "$root/scripts/suite_env.sh"
suite_env "$kind"
rm -rf "$dir"
mkdir -p "$dir"

# The selected tests, one a line of fields apart by the unit separator (which, unlike a tab,
# keeps an empty field): the name, the working folder, the environment, its modifications and
# the command, the last four shell-quoted for eval.
list="$dir/tests.txt"
(cd "$build" && ctest --show-only=json-v1) | python3 -c '
import json, re, shlex, sys
patterns = [l.strip() for l in open(sys.argv[1]) if l.strip() and not l.startswith("#")]
for test in json.load(sys.stdin)["tests"]:
    name = test["name"]
    if not any(re.search(p, name) for p in patterns): continue
    props = {p["name"]: p["value"] for p in test.get("properties", [])}
    env = list(props.get("ENVIRONMENT", []))
    mods = props.get("ENVIRONMENT_MODIFICATION", [])
    print("\x1f".join([name, shlex.quote(props.get("WORKING_DIRECTORY", ".")),
                     " ".join(shlex.quote(e) for e in env),
                     " ".join(shlex.quote(m) for m in mods),
                     " ".join(shlex.quote(c) for c in test["command"])]))
' "$programs" >"$list"
[ -s "$list" ] || { echo "sweep: no test matches $programs" >&2; exit 2; }

# Each copy's test runs under timeout, which leads a process group of its own: stopping the
# sweep stops the copies of the program under way and whatever they started.
out=""
stop_all() {
  local group
  stop_squatter
  [ -n "$out" ] || return 0
  for group in "$out"/copy-*/group; do
    [ -f "$group" ] && kill -- "-$(cat "$group")" 2>/dev/null || true
  done
}
trap stop_all EXIT
trap 'exit 143' INT TERM

# In a group of its own, so that its squatters stop with it.
squatted="$dir/squatters.log"
: >"$squatted"
squatter=""
if [ "$(id -u)" -eq 0 ]; then
  setsid taskset -c "$cores" python3 "$root/scripts/pid_squat.py" "$squatted" $$ &
  squatter=$!
fi
stop_squatter() { [ -z "$squatter" ] || kill -KILL -- "-$squatter" 2>/dev/null || true; }

# modify NAME=OP:VALUE: applies one ctest environment modification (the two the suite uses).
modify() {
  local name=${1%%=*} rest=${1#*=}
  local op=${rest%%:*} value=${rest#*:}
  case "$op" in
    set) export "$name=$value" ;;
    string_append) export "$name=${!name:-}$value" ;;
    *) echo "sweep: unknown environment modification $1" >&2; return 2 ;;
  esac
}

# copy OWN WHERE ENV MODS COMMAND: runs a copy in the background with its own folders below OWN,
# time-boxed; its log and exit code stay in OWN.
copy() {
  local own=$1 where=$2 env=$3 mods=$4 command=$5
  mkdir -p "$own/tmp" "$own/home" "$own/artifacts"
  (
    [ -z "$env" ] || eval "export $env"
    local m
    eval "set -- $mods"
    for m in "$@"; do modify "$m"; done
    export TMPDIR="$own/tmp" HOME="$own/home" CONFDESK_TEST_ARTIFACTS="$own/artifacts"
    eval "set -- $command"
    cd "$where"
    timeout -k 10 "$limit" taskset -c "$cores" "$@" </dev/null >"$own/log" 2>&1 &
    echo $! >"$own/group"
    rc=0
    wait $! || rc=$?
    echo "$rc" >"$own/rc"
  ) &
  copies_running+=($!)
}

# The kernel's count of processes it has killed for want of memory: copies that together
# outgrow the machine's memory all stall or die at once, which is the test's greed, not a race.
oom_kills() { awk '$1 == "oom_kill" { print $2 }' /proc/vmstat; }

report="$dir/sweep.log"
failures=0
for round in $(seq "$rounds"); do
  while IFS=$'\x1f' read -r name where env mods command; do
    out="$dir/round-$round/$name"
    killed=$(oom_kills)
    copies_running=()
    for n in $(seq "$copies"); do copy "$out/copy-$n" "$where" "$env" "$mods" "$command"; done
    wait "${copies_running[@]}"
    bad=0
    for n in $(seq "$copies"); do
      if [ "$(cat "$out/copy-$n/rc" 2>/dev/null || echo lost)" = 0 ]; then
        rm -rf "$out/copy-$n"
      else
        bad=$((bad + 1))
      fi
    done
    failures=$((failures + bad))
    killed=$(($(oom_kills) - killed))
    memory=""
    [ "$killed" -eq 0 ] || memory=", $killed processes killed for want of memory meanwhile"
    if [ "$bad" -gt 0 ]; then
      echo "round $round: $name failed $bad of $copies$memory (logs in $out)" | tee -a "$report"
    else
      rm -rf "$out"
      echo "round $round: $name held$memory" >>"$report"
    fi
    out=""
  done <"$list"
done

if [ -s "$squatted" ]; then
  sed 's/^/a signal reached a stranger: /' "$squatted" | tee -a "$report"
  failures=$((failures + $(wc -l <"$squatted")))
fi
echo "sweep ($kind): $(wc -l <"$list") programs, $rounds rounds of $copies copies on cores" \
  "$cores, $failures failed copies" | tee -a "$report"
[ "$failures" -eq 0 ]

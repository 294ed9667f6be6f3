# Sourced by the scripts that run peers in the background: a work folder, the peers' pids
# (append each to pids), their stop and the folder's removal on exit or signal, and
# wait_for_line FILE PATTERN, the first line of FILE matching PATTERN within 30 seconds.
# What the peers print goes to $logs (PEER_LOGS when the caller names a folder to keep, else the
# work folder). Participants that leave when their input closes are started with start_guest and
# told commands with tell_guest; at the stop they are asked to leave first, while the others
# still serve them. Whatever has not ended stop_patience seconds (default 10) after being asked
# is sent SIGTERM, and whatever has not ended as long after that is killed with everything it
# started, so that a stop always ends. A script may define after_stop, which the stop calls last.
work=$(mktemp -d)
logs=${PEER_LOGS:-$work}
stop_patience=${stop_patience:-10}
pids=()
guests=()
inputs=()

# running PID: whether PID is still a child of this shell that has not ended. Its number alone
# does not say so: once ended and reaped, the number may be another process's.
running() {
  local stat fields
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  read -ra fields <<<"${stat##*) }"
  [ "${fields[0]}" != Z ] && [ "${fields[1]}" = "$$" ]
}

# wait_for_end SECONDS PID...: returns once none of the PIDs runs, or after SECONDS.
wait_for_end() {
  local tenths=$(($1 * 10)) pid alive
  shift
  for _ in $(seq "$tenths"); do
    alive=0
    for pid in "$@"; do running "$pid" && alive=1 && break; done
    [ "$alive" -eq 0 ] && return 0
    sleep 0.1
  done
}

# descendants PID: the processes PID started, and theirs, deepest last.
descendants() {
  local child
  for child in $(pgrep -P "$1"); do
    echo "$child"
    descendants "$child"
  done
}

cleanup() {
  # A second Ctrl-C or TERM must not cut the stop short and leave peers running: the stop is
  # bounded on its own.
  trap '' INT TERM HUP
  local pid stubborn=()
  close_inputs
  wait_for_end "$stop_patience" "${guests[@]}"
  for pid in "${guests[@]}" "${pids[@]}"; do
    if running "$pid"; then kill "$pid" 2>/dev/null || true; fi
  done
  wait_for_end "$stop_patience" "${guests[@]}" "${pids[@]}"
  for pid in "${guests[@]}" "${pids[@]}"; do
    running "$pid" && stubborn+=("$pid" $(descendants "$pid"))
  done
  if [ ${#stubborn[@]} -gt 0 ]; then
    echo "$(basename "$0"): killing what did not stop: ${stubborn[*]}" >&2
    kill -KILL "${stubborn[@]}" 2>/dev/null || true
  fi
  for pid in "${guests[@]}" "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
  if declare -F after_stop >/dev/null; then after_stop; fi
  return 0
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

wait_for_line() {
  for _ in $(seq 300); do
    if line=$(grep -m1 -- "$2" "$1" 2>/dev/null); then
      printf '%s\n' "$line"
      return 0
    fi
    sleep 0.1
  done
  echo "$(basename "$0"): no \"$2\" from $(basename "$1" .out)" >&2
  return 1
}

# close_inputs: closes this shell's ends of the guests' inputs. Whatever runs in the background
# calls it first: holding a copy, it would keep a guest from seeing its input close at the stop.
close_inputs() {
  local fd
  for fd in "${inputs[@]}"; do exec {fd}>&-; done
}

# start_guest NAME PROGRAM ARGS...: PROGRAM in the background, its input a pipe this script
# holds open, its output in $logs/NAME.out, its library home (for the participant programs that
# take one from CONFKIT_PEER_HOME) $logs/NAME.home.
start_guest() {
  local name=$1 input
  shift
  mkfifo "$work/$name.in"
  mkdir -m 700 "$logs/$name.home"
  (
    close_inputs
    CONFKIT_PEER_HOME="$logs/$name.home" exec "$@"
  ) <"$work/$name.in" >"$logs/$name.out" 2>&1 &
  guests+=($!)
  exec {input}>"$work/$name.in"
  inputs+=("$input")
}

# tell_guest NAME LINE: one command line to the guest NAME.
tell_guest() { printf '%s\n' "$2" >"$work/$1.in"; }

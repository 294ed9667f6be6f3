# Sourced by the scripts that run peers in the background: a work folder, the peers' pids
# (append each to pids), their stop and the folder's removal on exit or signal, and
# wait_for_line FILE PATTERN, the first line of FILE matching PATTERN within 30 seconds.
# Participants that leave when their input closes are started with start_guest and told
# commands with tell_guest; at the stop they are asked to leave first, while the others still
# serve them, and killed only when they have not left within 10 seconds.
work=$(mktemp -d)
pids=()
guests=()
inputs=()
cleanup() {
  for fd in "${inputs[@]}"; do exec {fd}>&-; done
  for _ in $(seq 100); do
    alive=0
    for pid in "${guests[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ "$alive" -eq 0 ] && break
    sleep 0.1
  done
  for pid in "${guests[@]}" "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${guests[@]}" "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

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

# start_guest NAME PROGRAM ARGS...: PROGRAM in the background, its input a pipe this script
# holds open, its output in $work/NAME.out, its library home (for the participant programs that
# take one from CONFKIT_PEER_HOME) $work/NAME.home, which goes with the folder however it ended.
start_guest() {
  local name=$1 fd
  shift
  mkfifo "$work/$name.in"
  mkdir -m 700 "$work/$name.home"
  # Without the other guests' inputs, whose end it would otherwise hold open.
  (
    for fd in "${inputs[@]}"; do exec {fd}>&-; done
    CONFKIT_PEER_HOME="$work/$name.home" exec "$@"
  ) <"$work/$name.in" >"$work/$name.out" 2>&1 &
  guests+=($!)
  exec {fd}>"$work/$name.in"
  inputs+=("$fd")
}

# tell_guest NAME LINE: one command line to the guest NAME.
tell_guest() { printf '%s\n' "$2" >"$work/$1.in"; }

# Sourced by the scripts that run peers in the background: a work folder, the peers' pids
# (append each to pids), their stop and the folder's removal on exit or signal, and
# wait_for_line FILE PATTERN, the first line of FILE matching PATTERN within 30 seconds.
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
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

#!/usr/bin/env bash
# with_xvfb.sh WxHxD COMMAND...: runs COMMAND on a virtual X server of its own, with a screen of
# that size, and exits with COMMAND's status once the server has ended too.
#
# Not xvfb-run: it leaves its server running when it exits, and a server started the way it
# starts one signals (SIGUSR1) the number of the process that started it when it resets, by
# which time the number may be another process's, which that signal ends. Here the server picks
# a free display itself (-displayfd), so copies started together do not race for one, signals
# no one, and is waited for.
set -euo pipefail
screen=$1
shift
work=$(mktemp -d)
server=""
stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop_server EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" 2>"$work/server.log" &
server=$!
# The server writes its display's number and a line's end once it takes clients.
for _ in $(seq 300); do
  [ "$(wc -l <"$work/display")" -ge 1 ] && break
  sleep 0.1
done
display=$(head -n1 "$work/display")
if [ -z "$display" ]; then
  echo "with_xvfb.sh: the X server did not start:" >&2
  cat "$work/server.log" >&2
  exit 1
fi
rc=0
DISPLAY=":$display" "$@" || rc=$?
exit $rc

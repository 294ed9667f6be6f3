#!/usr/bin/env bash
# demo_backend.sh BUILD [--guests]: the back end of a demonstration on 127.0.0.1, from the test
# peers of the build tree BUILD: the test shared-data server, the test conference server, whose
# controller sends the conferences' shared-data groups to that server, and the loopback
# conference site, which sends its joins to that conference server.
#
# With --guests three participant programs join the site's conference 123456 as well, so that
# one person alone has company: U901 talks (a spoken sentence and a 440 Hz tone, over and
# over), U902 presents two whiteboards with marks in turn, U903 sends a moving test picture from a
# file camera.
#
# It prints each peer's line as the peer prints it, a line
#   demo_guest NAME user=U9NN pid=PID
# for each guest once it is in, then one line
#   demo_backend site=127.0.0.1:PORT
# once all are up, and serves until SIGINT or SIGTERM, or until one of the peers ends; then it
# stops the others and exits. Each program's output (NAME.out) and the library home it is
# given (NAME.home) go to PEER_LOGS when that names a folder, which stays; else to a work folder
# that goes with the stop.
set -euo pipefail

build=${1:?usage: demo_backend.sh BUILD [--guests]}
with_guests=0
case "${2:-}" in
  "") ;;
  --guests) with_guests=1 ;;
  *) echo "usage: demo_backend.sh BUILD [--guests]" >&2; exit 2 ;;
esac
source "$(dirname "$0")/background_peers.sh"

# field LINE NAME: the value of NAME=VALUE in LINE.
field() { sed -E "s/.*[ ]$2=([^ ]+).*/\\1/" <<<"$1"; }

# start_server NAME ARGS...: the back end's program NAME in the background, its output in
# $logs/NAME.out and its library home (its log) $logs/NAME.home; once it has printed its first
# line, prints it and keeps it in ready.
start_server() {
  local name=$1
  shift
  mkdir -m 700 "$logs/$name.home"
  BRVK_RT_HOME="$logs/$name.home" "$build/tests/$name" "$@" >"$logs/$name.out" 2>&1 &
  pids+=($!)
  ready=$(wait_for_line "$logs/$name.out" "^$name ")
  echo "$ready"
}

start_server test_sd_server
start_server test_conf_server --sd-server "$(field "$ready" server)"
controller=$(field "$ready" controller)
start_server test_conf_site --controller "$controller"
site=$(field "$ready" site)

# guest_ready NAME USER READY: the guest's line, once its output has a line matching READY.
guest_ready() {
  wait_for_line "$logs/$1.out" "$3" >/dev/null
  echo "demo_guest $1 user=U$2 pid=${guests[-1]}"
}

if [ "$with_guests" -eq 1 ]; then
  # What the guests show: a sentence and a tone, a moving test picture.
  espeak-ng -v en -s 150 -w "$work/speech.wav" \
    "This is the demo's talker. If you hear me, sound reaches you. Here is a tone." 2>/dev/null
  sox -q "$work/speech.wav" -r 16000 -c 1 -b 16 "$work/speech16.wav"
  sox -q -n -r 16000 -c 1 -b 16 "$work/gap.wav" trim 0 0.6
  sox -q -n -r 16000 -c 1 -b 16 "$work/tone.wav" synth 1.2 sine 440 vol 0.5
  sox -q "$work/speech16.wav" "$work/gap.wav" "$work/tone.wav" "$work/gap.wav" "$work/gap.wav" \
    "$work/talk.wav"
  ffmpeg -loglevel error -f lavfi -i testsrc2=size=320x240:rate=15 -t 4 -pix_fmt yuv420p \
    "$work/camera.y4m"

  start_guest talker "$build/tests/audio_peer" --controller "$controller" --meeting 123456 \
    --user 901 --mic "$work/talk.wav" --speaker "" --loop 1
  guest_ready talker 901 '^joined '
  tell_guest talker open

  start_guest presenter "$build/tests/ds_peer" --controller "$controller" --meeting 123456 \
    --user 902 --role host --saves "$work"
  wait_for_line "$logs/presenter.out" '^ready' >/dev/null
  tell_guest presenter sync
  tell_guest presenter board
  doc=$(wait_for_line "$logs/presenter.out" '^made ' | cut -d' ' -f2)
  tell_guest presenter "rect $doc 1 200 200 3800 2800 0x0000FF"
  tell_guest presenter "rect $doc 1 1400 1000 2600 2000 0x00C000"
  tell_guest presenter board
  second=""
  for _ in $(seq 300); do
    second=$(grep '^made ' "$logs/presenter.out" | sed -n '2s/^made //p')
    [ -n "$second" ] && break
    sleep 0.1
  done
  tell_guest presenter "rect $second 1 1000 600 3000 2400 0xC00000"
  tell_guest presenter "switch $doc 1"
  guest_ready presenter 902 '^done switch'
  # One who joins later is told the boards and their marks, but not the board shown: the
  # presenter turns from one to the other every few seconds, and the others follow.
  # Its pauses are reads that time out, not sleep: a sleep it had started would outlive it.
  mkfifo "$work/pause"
  (
    close_inputs
    exec 3<>"$work/pause"
    while ! read -rt 4 <&3; do
      tell_guest presenter "switch $second 1"
      read -rt 4 <&3 || true
      tell_guest presenter "switch $doc 1"
    done
  ) &
  pids+=($!)

  start_guest camera "$build/tests/video_peer" --controller "$controller" --meeting 123456 \
    --user 903 --camera "$work/camera.y4m"
  guest_ready camera 903 '^ready '
fi

echo "demo_backend site=$site"
# Returns when a peer or a guest ends; a signal interrupts it and runs its trap.
wait -n

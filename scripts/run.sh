#!/usr/bin/env bash
# Sets up, builds and runs the program on the user's display.
#
#   bash scripts/run.sh               confdesk against the stored site; with none stored, as
#                                     --test-site (and it says so)
#   bash scripts/run.sh --site URL    confdesk against that site, the stored settings untouched
#   bash scripts/run.sh --test-site   confdesk against a conference site, a conference server and
#                                     a shared-data server of this machine (127.0.0.1), with
#                                     settings of its own
#   bash scripts/run.sh --guests      as --test-site, and three participant programs join too:
#                                     one talks, one presents whiteboards, one sends video
#   bash scripts/run.sh --join SITE NAME
#                                     one more person in the demonstration a --test-site or
#                                     --guests run serves at SITE (it prints this command): a
#                                     confdesk with settings, library home and name of its own
#
# With --test-site the dialog opens on the site's conference 123456: join it as is, or log in
# first as "ann" with the password "pa ss&word"; the conference password is "pw".
#
# For tests: CONFDESK_BUILD names a build tree already built (no set-up, no build), and
# CONFDESK_CLIENT a program to run in confdesk's place.
set -euo pipefail

# The program needs a display: without one Qt aborts with a message that does not say so.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display; run it in a desktop session, or under a virtual one: xvfb-run -a bash scripts/run.sh $*" >&2
  exit 1
fi

root=$(cd "$(dirname "$0")/.." && pwd)
build="${CONFDESK_BUILD:-$root/build}"
client="${CONFDESK_CLIENT:-$build/src/client/confdesk}"
test_site=0
backend_options=""
site_url=""
join_site=""
join_name=""
case "${1:-}" in
  --test-site) test_site=1; shift ;;
  --guests) test_site=1; backend_options=--guests; shift ;;
  --site)
    site_url=${2:?run.sh: --site needs a URL}
    shift 2
    ;;
  --join)
    join_site=${2:?run.sh: --join needs the site the first run printed and a name}
    join_name=${3:?run.sh: --join needs a name after the site}
    shift 3
    # The demonstration's site is on this machine, and it writes the name into its answer as
    # it stands: markup or a line break would break the answer, not only the name.
    if ! [[ "$join_site" =~ ^127\.0\.0\.1:[0-9]+$ ]]; then
      echo "run.sh: --join takes the site the first run printed (127.0.0.1:PORT), not \"$join_site\"" >&2
      exit 2
    fi
    if [[ "$join_name" =~ [[:cntrl:]\<\>\&] ]]; then
      echo "run.sh: a name for --join has no control characters and none of < > &" >&2
      exit 2
    fi
    ;;
esac
stored_config="${XDG_CONFIG_HOME:-$HOME/.config}/brenvik/info_config.ini"
stored_site=$(sed -n 's/^site://p' "$stored_config" 2>/dev/null | head -n1 || true)
if [ "$test_site" -eq 0 ] && [ -z "$site_url" ] && [ -z "$join_site" ] && [ -z "$stored_site" ]; then
  test_site=1
  echo "run.sh: no site given or stored: starting the loopback conference site and server (--site URL for your own)"
fi

# What this run starts, and nothing more: the test programs are the test command's.
targets=(confdesk)
if [ "$test_site" -eq 1 ]; then
  targets+=(test_sd_server test_conf_server test_conf_site)
  [ "$backend_options" = --guests ] && targets+=(audio_peer ds_peer video_peer)
fi
if [ -z "${CONFDESK_BUILD:-}" ]; then
  bash "$root/scripts/setup.sh"
  bash "$root/scripts/build.sh" "$build" --targets "${targets[@]}"
fi
own_home=${BRVK_RT_HOME:-/tmp}
if [ "$test_site" -eq 0 ] && [ -z "$join_site" ]; then
  echo "run.sh: confdesk logs to ${own_home%/}/logs"
  [ -z "$site_url" ] && exec "$client" "$@"
fi

source "$root/scripts/background_peers.sh"

if [ -n "$site_url" ]; then
  # The stored settings with the given site, in a folder of its own.
  mkdir -p "$work/config/brenvik"
  { grep -v '^site:' "$stored_config" 2>/dev/null || true; printf 'site:%s\n' "$site_url"; } \
    >"$work/config/brenvik/info_config.ini"
  XDG_CONFIG_HOME="$work/config" "$client" "$@" &
  pids+=($!)
  wait "$!"
  exit
fi

# A demonstration's run keeps its logs in a folder of its own, which its stop leaves: confdesk's
# library home (its log in home/logs) and, for the first run, what the back end's programs
# printed and logged (backend/). Each run removes the folders of runs older than a week.
runs="${XDG_STATE_HOME:-$HOME/.local/state}/confdesk/demo-runs"
mkdir -p "$runs"
find "$runs" -mindepth 1 -maxdepth 1 -mtime +7 -exec rm -rf {} +
kept="$runs/$(date +%Y%m%d-%H%M%S)-${join_name:-first}-$$"
mkdir -m 700 "$kept" "$kept/home"
echo "run.sh: this run's logs are kept in $kept"
after_stop() { echo "run.sh: this run's logs are kept in $kept"; }

if [ -n "$join_site" ]; then
  # Settings, a library home and a name of its own, so that it neither reads nor writes those
  # of the person who started the demonstration, nor of anyone else on this machine.
  mkdir -p "$work/config/brenvik"
  printf 'confId:123456\nsite:%s\nusername:%s\n' "$join_site" "$join_name" \
    >"$work/config/brenvik/info_config.ini"
  XDG_CONFIG_HOME="$work/config" BRVK_RT_HOME="$kept/home" "$client" "$@" &
  pids+=($!)
  wait "$!"
  exit
fi

# The back end: the shared-data server, the conference server and the site (and the guests);
# in the background, so that a signal to this script ends it at once, and it stops its peers
# when it ends. It takes up to twice its patience to stop, which this script's must outlast.
stop_patience=25
mkdir -m 700 "$kept/backend"
PEER_LOGS="$kept/backend" bash "$root/scripts/demo_backend.sh" "$build" $backend_options \
  >"$kept/backend/demo_backend.out" 2>&1 &
pids+=($!)
ready=$(wait_for_line "$kept/backend/demo_backend.out" '^demo_backend ')
site=$(sed -E 's/.* site=([^ ]+).*/\1/' <<<"$ready")
grep -E '^(test_|demo_guest )' "$kept/backend/demo_backend.out" | sed 's/^/run.sh: /'
echo "run.sh: others join this conference from other terminals of this machine, each with a name of its own:"
for name in Bob Cid; do
  echo "run.sh:   bash $root/scripts/run.sh --join $site $name"
done

# A settings folder of its own, so the user's own settings stay as they are.
mkdir -p "$work/config/brenvik"
printf 'confId:123456\nsite:%s\n' "$site" >"$work/config/brenvik/info_config.ini"
# In the background, so that a signal to this script ends it at once, and the peers with it.
XDG_CONFIG_HOME="$work/config" BRVK_RT_HOME="$kept/home" "$client" "$@" &
pids+=($!)
wait "$!"

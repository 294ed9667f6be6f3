#!/usr/bin/env bash
# Sets up, builds and runs the program on the user's display.
#
#   bash scripts/run.sh               confdesk against the stored site; with none stored, as
#                                     --test-site (and it says so)
#   bash scripts/run.sh --site URL    confdesk against that site, the stored settings untouched
#   bash scripts/run.sh --test-site   confdesk against a conference site, a conference server and
#                                     a shared-data server of this machine (127.0.0.1), with
#                                     settings of its own
#
# With --test-site the dialog opens on the site's conference 123456: join it as is, or log in
# first as "ann" with the password "pa ss&word"; the conference password is "pw".
set -euo pipefail

# The program needs a display: without one Qt aborts with a message that does not say so.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display; run it in a desktop session, or under a virtual one: xvfb-run -a bash scripts/run.sh $*" >&2
  exit 1
fi

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
test_site=0
site_url=""
if [ "${1:-}" = "--test-site" ]; then
  test_site=1
  shift
elif [ "${1:-}" = "--site" ]; then
  site_url=${2:?run.sh: --site needs a URL}
  shift 2
fi
stored_config="${XDG_CONFIG_HOME:-$HOME/.config}/brenvik/info_config.ini"
stored_site=$(sed -n 's/^site://p' "$stored_config" 2>/dev/null | head -n1 || true)
if [ "$test_site" -eq 0 ] && [ -z "$site_url" ] && [ -z "$stored_site" ]; then
  test_site=1
  echo "run.sh: no site given or stored: starting the loopback conference site and server (--site URL for your own)"
fi

bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$build"
if [ "$test_site" -eq 0 ] && [ -z "$site_url" ]; then
  exec "$build/src/client/confdesk" "$@"
fi

source "$root/scripts/background_peers.sh"

if [ -n "$site_url" ]; then
  # The stored settings with the given site, in a folder of its own.
  mkdir -p "$work/config/brenvik"
  { grep -v '^site:' "$stored_config" 2>/dev/null || true; printf 'site:%s\n' "$site_url"; } \
    >"$work/config/brenvik/info_config.ini"
  XDG_CONFIG_HOME="$work/config" "$build/src/client/confdesk" "$@" &
  pids+=($!)
  wait "$!"
  exit
fi

# The back end: the shared-data server, the conference server and the site; in the background,
# so that a signal to this script ends it at once, and it stops its peers when it ends.
bash "$root/scripts/demo_backend.sh" "$build" >"$work/demo_backend.out" 2>&1 &
pids+=($!)
ready=$(wait_for_line "$work/demo_backend.out" '^demo_backend ')
site=$(sed -E 's/.* site=([^ ]+).*/\1/' <<<"$ready")
grep '^test_' "$work/demo_backend.out" | sed 's/^/run.sh: /'

# A settings folder of its own, so the user's own settings stay as they are.
mkdir -p "$work/config/brenvik"
printf 'confId:123456\nsite:%s\n' "$site" >"$work/config/brenvik/info_config.ini"
# In the background, so that a signal to this script ends it at once, and the peers with it.
XDG_CONFIG_HOME="$work/config" "$build/src/client/confdesk" "$@" &
pids+=($!)
wait "$!"

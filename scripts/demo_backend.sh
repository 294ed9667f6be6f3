#!/usr/bin/env bash
# demo_backend.sh BUILD: the back end of a demonstration on 127.0.0.1, from the test peers of
# the build tree BUILD: the test shared-data server, the test conference server, whose
# controller sends the conferences' shared-data groups to that server, and the loopback
# conference site, which sends its joins to that conference server.
#
# It prints each peer's line as the peer prints it, then one line
#   demo_backend site=127.0.0.1:PORT
# once all three listen, and serves until SIGINT or SIGTERM, or until one of the peers ends;
# then it stops the others and exits.
set -euo pipefail

build=${1:?usage: demo_backend.sh BUILD}
source "$(dirname "$0")/background_peers.sh"

# field LINE NAME: the value of NAME=VALUE in LINE.
field() { sed -E "s/.*[ ]$2=([^ ]+).*/\\1/" <<<"$1"; }

"$build/tests/test_sd_server" >"$work/test_sd_server.out" 2>&1 &
pids+=($!)
sd_line=$(wait_for_line "$work/test_sd_server.out" '^test_sd_server ')
echo "$sd_line"

"$build/tests/test_conf_server" --sd-server "$(field "$sd_line" server)" \
  >"$work/test_conf_server.out" 2>&1 &
pids+=($!)
server_line=$(wait_for_line "$work/test_conf_server.out" '^test_conf_server ')
echo "$server_line"

"$build/tests/test_conf_site" --controller "$(field "$server_line" controller)" \
  >"$work/test_conf_site.out" 2>&1 &
pids+=($!)
site_line=$(wait_for_line "$work/test_conf_site.out" '^test_conf_site ')
echo "$site_line"

echo "demo_backend site=$(field "$site_line" site)"
# Returns when a peer ends; a signal interrupts it and runs its trap.
wait -n

#!/bin/bash
# Runs a command against a private Xvfb of its own: a free display number
# chosen by the server (-displayfd), so tests can run in parallel. The server
# is stopped by its pid when the command ends.
#   usage: with-xvfb.sh COMMAND [ARGS...]
set -uo pipefail

fifo=$(mktemp -u "${TMPDIR:-/tmp}/with-xvfb.XXXXXX")
mkfifo "$fifo" || exit 1
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
server=$!
stop() { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$fifo"; }
trap stop EXIT
read -r -t 20 number <"$fifo" || { echo "with-xvfb: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$number" "$@"

#!/usr/bin/env bash
# Runs a command with an X display: the caller's, or a private Xvfb started here.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] && [ -n "${EBOOK_USE_DISPLAY:-}" ]; then
  exec "$@"
fi
# Xvfb picks a free display itself and writes its number once it accepts clients.
ready=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -f "$ready"' EXIT
for _ in $(seq 1 200); do
  [ -s "$ready" ] && break
  kill -0 $xvfb_pid 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$ready" ] || { echo "Xvfb did not start in time" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$ready" | tr -d '[:space:]')"
# Saves memory in the web process and avoids GL under Xvfb.
export WEBKIT_DISABLE_COMPOSITING_MODE=1
export NO_AT_BRIDGE=1
"$@"

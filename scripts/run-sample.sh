#!/usr/bin/env bash
# Opens a packed book (`make run` passes the sample book). With a display the
# book simply starts. Without one, a private Xvfb is started, the book is
# opened, and once it shows, a screenshot is written beside the book.
set -euo pipefail
book=${1:?usage: run-sample.sh BOOK}
[ -x "$book" ] || { echo "No book at $book" >&2; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)

if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  exec "$book"
fi

shot=$(cd "$(dirname "$book")" && pwd)/sample-book.png
echo "No display here: opening the book under a private Xvfb for a screenshot."
EBOOK_SHOT=$shot EBOOK_BOOK=$book "$here/with-display.sh" bash -c '
  set -u
  "$EBOOK_BOOK" & pid=$!
  for _ in $(seq 1 300); do
    xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || { echo "The book ended before it showed." >&2; exit 1; }
    sleep 0.1
  done
  # The splash and the first page take a moment to paint.
  sleep 4
  import -window root "$EBOOK_SHOT"
  # Close it as a reader would, so that its page folder and bookmark are handled.
  kill -TERM "$pid"
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null || true
'
echo "Screenshot of the opened book: $shot"

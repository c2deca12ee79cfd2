# Sourced by the bench scripts that run the viewer, with their arguments:
# sets $here, $build, $tool and $viewer, and runs the script again under a
# private Xvfb when there is no display.
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
if [ -z "${EBOOK_BENCH_DISPLAY:-}" ]; then
  EBOOK_BENCH_DISPLAY=1 exec "$here/scripts/with-display.sh" bash "$0" "$build"
fi
tool=$build/ebook-tool; viewer=$build/ebook-viewer
# Books carry the viewer built for shipping when there is one.
if [ -x "$build/ebook-viewer-book" ]; then viewer=$build/ebook-viewer-book; fi

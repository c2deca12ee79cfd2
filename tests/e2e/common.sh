# Shared pieces of the end-to-end scripts (sourced, not run).

# A private work folder, bookmark store and temporary folder, removed at exit
# together with the book process whose id is in $pid.
work=$(mktemp -d)
pid=
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
export XDG_CONFIG_HOME=$work/config TMPDIR=$work/tmp
mkdir -p "$TMPDIR"

failures=0; passed=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then passed=$((passed + 1)); else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
process_ended() { ! kill -0 "$pid" 2>/dev/null; }

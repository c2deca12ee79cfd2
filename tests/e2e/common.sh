# shellcheck shell=bash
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
code_is() {  # code_is CODE COMMAND...: COMMAND exits with CODE
  local want=$1; shift
  "$@" >/dev/null 2>&1
  [ $? -eq "$want" ]
}

# Waits for COMMAND to succeed, up to $wait_seconds (30 s unless the script
# says otherwise): long enough for a book's first window on a loaded machine
# (WebKit's web process starts then), short enough that a hang fails the test
# well inside CTest's timeout.
wait_seconds=30
wait_for() {  # wait_for COMMAND...
  local end=$((SECONDS + wait_seconds))
  while [ "$SECONDS" -lt "$end" ]; do "$@" && return 0; sleep 0.1; done
  "$@"
}

# After a TERM to the book $pid: checks that it ends, then that it left no
# page folder; its exit status is left in $ended_code (124: it did not end).
book_ends() {  # book_ends NAME
  check "$1: TERM ends the book" wait_for process_ended
  ended_code=124
  process_ended && { wait "$pid"; ended_code=$?; }
  kill -KILL "$pid" 2>/dev/null; pid=
  check "$1: page folder removed" bash -c "! ls -d '$TMPDIR'/TMP* >/dev/null 2>&1"
}

# The visible windows whose title is exactly TITLE (a regular expression).
windows_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null; }
count_windows() { [ "$(windows_named "$1" | grep -c .)" -ge "$2" ]; }  # count_windows TITLE N: N or more

# Clicks the toolbar button at PLACE (1-based) of WINDOW: buttons
# $button_width pixels wide, one pixel apart, the strip's first row at the top.
button_width=48
click_button() {  # click_button WINDOW PLACE
  xdotool mousemove --window "$1" $(((button_width + 1) * ($2 - 1) + button_width / 2)) 23 click 1
}

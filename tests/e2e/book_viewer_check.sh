#!/usr/bin/env bash
# The viewer that books carry needs only what GTK 3 and WebKitGTK 4.1 bring;
# and the check that says so does reject a program that needs more.
set -uo pipefail
book_viewer=${EBOOK_BOOK_VIEWER:?}; dev_viewer=${EBOOK_VIEWER:-}; src=${EBOOK_SOURCE_DIR:?}
. "$(dirname "$0")/common.sh"
check_viewer() { bash "$src/scripts/check-book-viewer.sh" "$@"; }

report=$(check_viewer "$book_viewer")
status=$?
echo "$report"
check "the book viewer needs only allowed libraries" test $status -eq 0
check "the highest glibc version is printed" grep -qE 'highest glibc symbol version: GLIBC_[0-9]' <<< "$report"
check "the book viewer carries no debug information" \
  bash -c "! readelf -S -W '$book_viewer' | grep -qE '\\.(debug_info|symtab)\\b'"

# A program that needs a library off the list fails, naming the library.
printf '# libc.so.6 is only a comment here\nlibm.so.6\n' > "$work/no-libc"
out=$(check_viewer /bin/true "$work/no-libc")
check "a library off the list fails the check" test $? -ne 0
check "the failure names the library" grep -q 'needs libc.so.6' <<< "$out"
if [ -n "$dev_viewer" ]; then
  out=$(check_viewer "$dev_viewer")
  check "the development viewer fails the check" test $? -ne 0
  check "the failure names the wx library" grep -q 'needs libwx_baseu' <<< "$out"
fi
: > "$work/not-elf"
check "a file that is not a program fails the check" bash -c \
  "! bash '$src/scripts/check-book-viewer.sh' '$work/not-elf' 2>/dev/null"

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# Checks that the viewer books carry needs only libraries that a desktop with
# GTK 3 and WebKitGTK 4.1 already has: every NEEDED entry of its dynamic
# section must be on the allow-list beside this script. Prints the highest
# glibc symbol version it needs. Exit 1 naming each library that is not
# allowed.
#
#   scripts/check-book-viewer.sh VIEWER [ALLOW_LIST]
set -euo pipefail
viewer=${1:?usage: check-book-viewer.sh VIEWER [ALLOW_LIST]}
allowed=${2:-$(dirname "$0")/book-viewer-libraries.txt}
[ -f "$viewer" ] || { echo "check-book-viewer: no viewer at $viewer" >&2; exit 1; }

dynamic=$(readelf -d -W "$viewer") || { echo "check-book-viewer: $viewer is not an ELF program" >&2; exit 1; }
needed=$(sed -n 's/.*(NEEDED).*Shared library: \[\(.*\)\]/\1/p' <<< "$dynamic")
[ -n "$needed" ] || { echo "check-book-viewer: $viewer has no dynamic section" >&2; exit 1; }

status=0
while IFS= read -r library; do
  if ! grep -v '^#' "$allowed" | grep -qxF "$library"; then
    echo "check-book-viewer: $viewer needs $library, which is not on the allow-list $allowed"
    status=1
  fi
done <<< "$needed"

# Nothing may be looked up outside the system's folders either.
if grep -qE '\((RPATH|RUNPATH)\)' <<< "$dynamic"; then
  echo "check-book-viewer: $viewer carries a library search path:" \
    "$(grep -E '\((RPATH|RUNPATH)\)' <<< "$dynamic" | sed 's/.*\[\(.*\)\]/\1/')"
  status=1
fi

glibc=$(readelf -V -W "$viewer" | grep -oE 'Name: GLIBC_[0-9.]+' | sed 's/Name: //' | sort -uV | tail -n 1)
echo "check-book-viewer: $(wc -l <<< "$needed") libraries needed, all allowed: $([ $status -eq 0 ] && echo yes || echo no);" \
  "highest glibc symbol version: ${glibc:-none}; $(stat -c %s "$viewer") bytes"
exit $status

#!/usr/bin/env bash
# Unpacks Debian's zlib source (the version installed, whose headers the
# build uses) into DIR, so the fuzz build can compile zlib with coverage.
# Prints the source folder. Adds a deb-src entry of its own when apt has none.
set -euo pipefail
dir=${1:?usage: zlib-source.sh DIR}
mkdir -p "$dir"

# The same deb-src entry the static wx build adds, derived from the deb entries.
ensure_deb_src() {
  apt-cache showsrc zlib 2>/dev/null | grep -q '^Package:' && return
  local own=/etc/apt/sources.list.d/orvela-ebook-src.sources sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  [ -f /etc/apt/sources.list.d/debian.sources ] || return 0
  sed '/^Types:/ s/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
    "${sudo_cmd[@]}" tee "$own" >/dev/null
  "${sudo_cmd[@]}" apt-get update -qq
}
found=$(find "$dir" -mindepth 2 -maxdepth 2 -name inflate.c -printf '%h\n' 2>/dev/null | head -n 1)
if [ -z "$found" ]; then
  ensure_deb_src
  # The build machine's own zlib (zlib1g:i386 may be there too, for Wine).
  version=$(dpkg-query -W -f='${source:Version}' "zlib1g:$(dpkg --print-architecture)" 2>/dev/null || true)
  # The installed version first; when its source cannot be fetched (a
  # security update's pool may be out of the mirror's reach), any other
  # version the sources list: the fuzz build compiles zlib from this source
  # and its own headers, so the version need not match.
  fetched=0
  for v in "$version" $(apt-cache showsrc zlib 2>/dev/null | sed -n 's/^Version: //p' | sort -urV); do
    [ -n "$v" ] || continue
    if (cd "$dir" && apt-get source -qq "zlib=$v" >/dev/null 2>&1); then fetched=1; break; fi
    rm -rf "${dir:?}"/zlib*
  done
  [ "$fetched" -eq 1 ] ||
    { echo "zlib-source: apt-get source zlib failed (is there a deb-src entry?)" >&2; exit 1; }
  found=$(find "$dir" -mindepth 2 -maxdepth 2 -name inflate.c -printf '%h\n' | head -n 1)
fi
[ -n "$found" ] || { echo "zlib-source: no zlib source in $dir" >&2; exit 1; }
echo "$found"

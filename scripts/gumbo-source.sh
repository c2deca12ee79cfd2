#!/usr/bin/env bash
# Unpacks Debian's gumbo source (the HTML5 parser) into DIR for the builds
# where no gumbo library is installed for the target (the Windows builds).
# Prints the source folder. Needs a deb-src entry (scripts/install-deps.sh).
set -euo pipefail
dir=${1:?usage: gumbo-source.sh DIR}
mkdir -p "$dir"
found=$(find "$dir" -mindepth 3 -maxdepth 3 -path '*/src/parser.c' -printf '%h\n' 2>/dev/null | head -n 1)
if [ -z "$found" ]; then
  if ! apt-cache showsrc gumbo-parser 2>/dev/null | grep -q '^Package:'; then
    sudo_cmd=(); [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed '/^Types:/ s/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/orvela-ebook-src.sources >/dev/null
      "${sudo_cmd[@]}" apt-get update -qq
    fi
  fi
  (cd "$dir" && apt-get source -qq gumbo-parser >/dev/null 2>&1) ||
    { echo "gumbo-source: apt-get source gumbo-parser failed (is there a deb-src entry?)" >&2; exit 1; }
  found=$(find "$dir" -mindepth 3 -maxdepth 3 -path '*/src/parser.c' -printf '%h\n' | head -n 1)
fi
[ -n "$found" ] || { echo "gumbo-source: no gumbo source in $dir" >&2; exit 1; }
dirname "$found"

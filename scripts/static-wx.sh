#!/usr/bin/env bash
# Builds static wxWidgets libraries from Debian's own wxwidgets3.2 source
# package, configured for what the viewer uses, and prints the path of the
# built wx-config. The result is cached outside the clone, keyed by the wx
# version, the port, the configure options and the compiler, so later runs
# only print the path.
#
#   scripts/static-wx.sh [gtk]    wxGTK 3 for Linux: build when missing; print .../bin/wx-config
#   scripts/static-wx.sh msw      wxMSW for 32-bit Windows, cross-built with MinGW-w64
#
# The two ports build side by side: each has its own lock.
#
# EBOOK_WX_CACHE overrides the cache folder (default ~/.cache/orvela-ebook).
# Needs root (or sudo) the first time: it adds a deb-src entry and runs apt-get.
set -euo pipefail

source_package=wxwidgets3.2
cache_root=${EBOOK_WX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvela-ebook}
jobs=${JOBS:-2}
port=${1:-gtk}

# Precompiled headers stay on (configure's default): the wx headers, GTK's
# above all, are most of each file's compile time, and they halve the build.
#
# Only what the viewer needs: core and base with GTK 3; no library that GTK 3
# and WebKitGTK 4.1 do not bring along (libnotify, libXtst, libSM, pcre2,
# libtiff, expat, libsecret, libcurl, gstreamer, ...). Changing this list
# changes the cache key, so a new build follows.
gtk_options=(
  --disable-shared --enable-unicode --with-gtk=3 --disable-debug_flag
  --with-regex=builtin --with-zlib=sys --with-libpng=sys
  --without-libjpeg --without-libtiff --without-liblzma --without-libmspack
  --without-expat --without-libnotify --without-xtest --disable-detect_sm
  --without-opengl --without-sdl --without-gnomevfs --without-libcurl
  --disable-uiactionsim --disable-mediactrl --disable-webview --disable-stc
  --disable-aui --disable-ribbon --disable-propgrid --disable-html
  --disable-htmlhelp --disable-xrc --disable-richtext
  --disable-secretstore --disable-webrequest --disable-sound
  --disable-glcanvasegl --disable-privatefonts --disable-tests
)

# For Windows: the same library set, with the ActiveX host the page pane
# needs (part of core on MSW). zlib comes from libz-mingw-w64-dev; the
# +dfsg source carries no png, jpeg, tiff or expat, so those are off, and
# SVG with them (it needs png).
msw_options=(
  --host=i686-w64-mingw32 --with-msw --disable-shared --enable-unicode --disable-debug_flag
  --with-regex=builtin --with-zlib=sys --without-libpng --without-libjpeg --without-libtiff
  --without-liblzma --without-expat --without-opengl --disable-svg
  --disable-mediactrl --disable-webview --disable-stc --disable-aui --disable-ribbon
  --disable-propgrid --disable-html --disable-htmlhelp --disable-xrc --disable-richtext
  --disable-webrequest --disable-sound --disable-tests
)
msw_cc=(CC=i686-w64-mingw32-gcc-posix CXX=i686-w64-mingw32-g++-posix)

case $port in
  gtk) options=("${gtk_options[@]}"); compiler=(gcc); prefix_tag=wx; lock=.lock ;;
  msw) options=("${msw_options[@]}"); compiler=(i686-w64-mingw32-gcc-posix); prefix_tag=wxmsw
       lock=.lock-msw ;;
  *) echo "static-wx: unknown port '$port' (gtk or msw)" >&2; exit 2 ;;
esac
configure_env=()
[ "$port" = msw ] && configure_env=("${msw_cc[@]}")

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# A deb-src entry of our own, derived from the machine's deb entries.
ensure_deb_src() {
  if apt-cache showsrc "$source_package" 2>/dev/null | grep -q '^Package:'; then return; fi
  local own=/etc/apt/sources.list.d/orvela-ebook-src.sources
  local tmp
  tmp=$(mktemp)
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -n '/^Types:/ s/^Types:.*/Types: deb-src/; p' /etc/apt/sources.list.d/debian.sources > "$tmp"
  fi
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb[[:space:]]' /etc/apt/sources.list | sed 's/^deb\([[:space:]]\)/deb-src\1/' \
      > "$tmp.list" || true
  fi
  if [ -s "$tmp" ]; then
    as_root install -m 0644 "$tmp" "$own"
  elif [ -s "$tmp.list" ]; then
    as_root install -m 0644 "$tmp.list" "${own%.sources}.list"
  else
    rm -f "$tmp" "$tmp.list"
    echo "static-wx: no Debian apt source found to derive a deb-src entry from" >&2
    exit 1
  fi
  rm -f "$tmp" "$tmp.list"
  as_root apt-get update -qq
}

# The source package's version, from the apt lists (the installed wx is the
# same package, so its version is the fallback when the lists are not there).
wx_version() {
  local v
  v=$(apt-cache showsrc "$source_package" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V |
      tail -n 1)
  [ -n "$v" ] || v=$(dpkg-query -W -f='${source:Version}' libwxgtk3.2-dev 2>/dev/null || true)
  echo "$v"
}

key_of() {  # the cache key for version $1
  local hash
  hash=$(printf '%s\n' "$1" "${options[@]}" "$("${compiler[@]}" -dumpfullversion)" |
    sha256sum | cut -c1-12)
  echo "$prefix_tag-${1//[^A-Za-z0-9.+-]/_}-$hash"
}

# A cached build needs neither apt nor the network.
installed_version=$(dpkg-query -W -f='${source:Version}' libwxgtk3.2-dev 2>/dev/null || true)
if [ -n "$installed_version" ]; then
  prefix=$cache_root/$(key_of "$installed_version")
  if [ -x "$prefix/bin/wx-config" ] && [ -f "$prefix/.complete" ]; then
    echo "$prefix/bin/wx-config"
    exit 0
  fi
fi

ensure_deb_src
version=$(wx_version)
[ -n "$version" ] || { echo "static-wx: no version of $source_package known" >&2; exit 1; }
prefix=$cache_root/$(key_of "$version")
# One build at a time; who waited finds the other's result.
mkdir -p "$cache_root"
exec 9> "$cache_root/$lock"
flock 9
if [ -x "$prefix/bin/wx-config" ] && [ -f "$prefix/.complete" ]; then
  echo "$prefix/bin/wx-config"
  exit 0
fi

work=$(mktemp -d "$cache_root/build.XXXXXX")
trap 'rm -rf "$work"' EXIT
log=$cache_root/$(basename "$prefix").log
started=$(date +%s)
{
  echo "static-wx: building $source_package $version into $prefix (log: $log)"
  cd "$work"
  # The Debian source with its patches applied; nothing from elsewhere.
  apt-get source -qq "$source_package=$version" > "$log" 2>&1 ||
    { tail -n 20 "$log"; exit 1; }
  srcdir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'wxwidgets3.2-*' | head -n 1)
  mkdir -p "$work/build" && cd "$work/build"
  nice -n 10 env "${configure_env[@]}" "$srcdir/configure" --prefix="$prefix" "${options[@]}" \
    >> "$log" 2>&1 ||
    { tail -n 30 "$log"; exit 1; }
  nice -n 10 make -j"$jobs" >> "$log" 2>&1 || { tail -n 30 "$log"; exit 1; }
  rm -rf "$prefix"
  make install >> "$log" 2>&1 || { tail -n 30 "$log"; exit 1; }
  echo "$(($(date +%s) - started)) s for $source_package $version ($port)" > "$prefix/.complete"
  echo "static-wx: built in $(($(date +%s) - started)) s"
} >&2
echo "$prefix/bin/wx-config"

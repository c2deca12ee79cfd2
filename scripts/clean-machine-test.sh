#!/usr/bin/env bash
# Opens a packed book on a machine that has nothing but what a reader's
# desktop brings: a minimal Debian root made with debootstrap holding only the
# WebKitGTK 4.1 runtime (with GTK 3), Xvfb and a font, no wxWidgets and no
# compiler. The book runs inside it under its own Xvfb; the script waits for
# the first page (EBOOK_REPORT_FIRST_PAGE=1) and fails when it does not come.
#
#   scripts/clean-machine-test.sh BOOK
#
# Needs root. The first run downloads a few hundred MB from the machine's
# Debian mirror; the root is kept in the cache folder (EBOOK_WX_CACHE, default
# ~/.cache/orvela-ebook) for later runs.
set -euo pipefail
book=$(realpath "${1:?usage: clean-machine-test.sh BOOK}")
[ -x "$book" ] || { echo "clean-machine: no book at $book" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "clean-machine: run as root (debootstrap, chroot)" >&2; exit 1; }
command -v debootstrap >/dev/null || {
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap; }

suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" && $3 !~ /security|updates/ {print $2; exit}' \
  /etc/apt/sources.list 2>/dev/null || true)
[ -n "$mirror" ] || { echo "clean-machine: no Debian mirror named in the apt sources" >&2; exit 1; }
# debootstrap does not choose among alternatives: dbus-x11 is the session bus
# that GTK's settings backend asks for, which every desktop has.
packages=libwebkit2gtk-4.1-0,xvfb,xauth,fonts-dejavu-core,dbus-x11
cache_root=${EBOOK_WX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvela-ebook}
root=$cache_root/clean-root-$suite-$(echo "$packages" | sha256sum | cut -c1-8)

if [ ! -f "$root/.complete" ]; then
  echo "clean-machine: debootstrap $suite from $mirror with $packages"
  rm -rf "$root"
  mkdir -p "$cache_root"
  started=$(date +%s)
  debootstrap --variant=minbase --include="$packages" "$suite" "$root" "$mirror" \
    > "$root.log" 2>&1 || { tail -n 20 "$root.log"; exit 1; }
  rm -f "$root"/var/cache/apt/archives/*.deb
  touch "$root/.complete"
  echo "clean-machine: root made in $(($(date +%s) - started)) s ($(du -sm "$root" | cut -f1) MB)"
fi

# The machine really lacks what the development build links.
if compgen -G "$root/usr/lib/*/libwx_*" >/dev/null || [ -e "$root/usr/bin/g++" ]; then
  echo "clean-machine: the root holds wxWidgets or a compiler; it proves nothing" >&2
  exit 1
fi
echo "clean-machine: no wxWidgets, libstdc++ $(chroot "$root" dpkg-query -W -f='${Version}' libstdc++6)," \
  "glibc $(chroot "$root" dpkg-query -W -f='${Version}' libc6) in the root"

mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  rm -f "$root/tmp/book"
}
trap cleanup EXIT
for fs in proc sys dev dev/pts; do
  mkdir -p "$root/$fs"
  case $fs in
    proc) mount -t proc proc "$root/proc" ;;
    *) mount --bind "/$fs" "$root/$fs" ;;
  esac
  mounted+=("$root/$fs")
done
mkdir -p "$root/dev/shm"
if ! mountpoint -q "$root/dev/shm"; then
  mount -t tmpfs shm "$root/dev/shm" && mounted+=("$root/dev/shm")
fi
install -m 0755 "$book" "$root/tmp/book"

echo "clean-machine: packages in the root: $(chroot "$root" dpkg-query -W -f='.\n' | wc -l)," \
  "$(chroot "$root" dpkg-query -W -f='${Package} ${Version}\n' libwebkit2gtk-4.1-0 libgtk-3-0)" |
  tr '\n' ' '
echo
echo "clean-machine: libraries the book asks for that the root lacks:"
missing=$(chroot "$root" ldd /tmp/book | grep 'not found' || true)
echo "${missing:-  none}"

# Inside the root: a private Xvfb, then the book, until its first page shows.
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
  LANG=C.UTF-8 /bin/bash -c '
  set -u
  ready=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ready" >/tmp/xvfb.log 2>&1 &
  xvfb=$!
  for _ in $(seq 1 100); do [ -s "$ready" ] && break; sleep 0.1; done
  [ -s "$ready" ] || { echo "Xvfb did not start"; cat /tmp/xvfb.log; exit 1; }
  export DISPLAY=":$(head -n 1 "$ready" | tr -d "[:space:]")"
  export WEBKIT_DISABLE_COMPOSITING_MODE=1 NO_AT_BRIDGE=1 XDG_CONFIG_HOME=/tmp/config
  start=$(date +%s%3N)
  EBOOK_REPORT_FIRST_PAGE=1 /tmp/book > /tmp/book.out 2> /tmp/book.err & pid=$!
  status=1
  for _ in $(seq 1 600); do
    if grep -q first-page-loaded /tmp/book.out; then status=0; break; fi
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  if [ $status -eq 0 ]; then
    loaded=$(awk "/first-page-loaded/ {print \$2; exit}" /tmp/book.out)
    echo "book: first page loaded $((loaded - start)) ms after the start"
  else
    echo "book: no first page within 60 s"
    sed -n 1,20p /tmp/book.err
  fi
  kill -TERM $pid 2>/dev/null; wait $pid 2>/dev/null
  kill $xvfb 2>/dev/null
  exit $status
'

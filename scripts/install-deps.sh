#!/usr/bin/env bash
# The Debian packages the build and the tests need, in groups:
#
#   scripts/install-deps.sh GROUP...           install what is missing, saying what
#   scripts/install-deps.sh --check GROUP...   only name what is missing (exit 1 then)
#
# Groups (`all` is every one):
#   build          the tool, the development viewer, the unit and GUI tests, benchmarks
#   show           a book shown without a display: Xvfb, xdotool, ImageMagick, a font
#   test           what the test scripts call besides: clang-format, python3
#   book-viewer    the static wxWidgets the carried viewer links (built from source)
#   fuzz           clang with libFuzzer; apt's source tools for zlib's source
#   windows        MinGW-w64 and its zlib
#   wine           Wine, 32-bit from Debian's i386 architecture (added here when missing)
#   clean-machine  debootstrap, for `make test-clean-machine`
#   peers          what bench/tool_vs_peers.sh times the tool against: pigz, ripgrep,
#                  and a Sphinx manual to pack (Python's)
# `make run` installs build and show, `make test` all but clean-machine and peers, `make
# deps` all; other targets only check. Needs root (or sudo) to install.
set -euo pipefail

group_packages() {
  case $1 in
    build) echo cmake ninja-build g++ ccache zlib1g-dev libgumbo-dev libzip-dev libexpat1-dev libchm-dev \
                libgtest-dev libgmock-dev libbenchmark-dev \
                libwxgtk3.2-dev libwebkit2gtk-4.1-dev ;;
    show) echo xvfb xauth xdotool imagemagick fonts-dejavu-core ;;
    test) echo clang-format python3 ;;
    book-viewer) echo dpkg-dev libgtk-3-dev libpng-dev ;;
    fuzz) echo clang libclang-rt-14-dev dpkg-dev ;;
    # POSIX threads, for std::thread.
    windows) echo g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev ;;
    wine) echo wine wine64 wine32:i386 ;;
    clean-machine) echo debootstrap ;;
    peers) echo pigz ripgrep python3.11-doc ;;
    *) echo "install-deps: no group '$1'" >&2; return 1 ;;
  esac
}
all_groups=(build show test book-viewer fuzz windows wine clean-machine peers)

check_only=0
if [ "${1:-}" = --check ]; then check_only=1; shift; fi
[ $# -gt 0 ] || { sed -n '2,20s/^# \{0,1\}//p' "$0"; exit 64; }
groups=()
for g in "$@"; do
  if [ "$g" = all ]; then groups+=("${all_groups[@]}"); else groups+=("$g"); fi
done

wanted=()
for g in "${groups[@]}"; do
  packages=$(group_packages "$g") || exit 64
  read -r -a list <<< "$packages"
  wanted+=("${list[@]}")
done
missing=()
for p in $(printf '%s\n' "${wanted[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]} == 0)); then
  ((check_only)) || echo "Debian packages: all there (groups: ${*})"
  exit 0
fi

if ((check_only)); then
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with: scripts/install-deps.sh ${*} (or \`make deps\` for everything)" >&2
  exit 1
fi

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
  ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding Debian's i386 architecture (for the 32-bit Wine)"
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
  "${missing[@]}"

#!/usr/bin/env bash
# Installs what the build and the tests need, from Debian only, and cross-builds libpng and
# libjpeg once per mingw target. Safe to run again: when everything is there it only checks.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=${BVIEW_BUILD_DIR:-$top/build}
deps=$build/deps

if [ "$(id -u)" -eq 0 ]; then SUDO=; else SUDO=sudo; fi

packages=(cmake make ninja-build g++ g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
          wine wine32:i386 wine64 xvfb xdotool xclip x11-apps imagemagick libz-mingw-w64-dev
          zlib1g-dev libpng-dev libjpeg62-turbo-dev googletest dpkg-dev python3 clang
          libclang-rt-14-dev python3-pyftpdlib zip)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

srcfile=/etc/apt/sources.list.d/bview-src.sources
need_update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  need_update=1
fi
if [ ! -f "$srcfile" ]; then
  $SUDO tee "$srcfile" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  need_update=1
fi

if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  export DEBIAN_FRONTEND=noninteractive
  [ ${#missing[@]} -gt 0 ] && echo "setup: installing Debian packages: ${missing[*]}"
  $SUDO apt-get update -q
  [ ${#missing[@]} -gt 0 ] && $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Runs a build step quietly, showing its output only when it fails.
quiet() {
  local log; log=$(mktemp)
  if ! "$@" >"$log" 2>&1; then cat "$log" >&2; rm -f "$log"; echo "setup: failed: $*" >&2; exit 1; fi
  rm -f "$log"
}

# Cross-built image libraries: one prefix per target under the build folder.
fetch_source() {   # $1 source package, $2 folder to unpack into
  local pkg=$1 dir=$2
  if ! ls -d "$dir"/"$pkg"-*/ >/dev/null 2>&1; then
    mkdir -p "$dir"
    (cd "$dir" && apt-get source -q "$pkg" >/dev/null 2>&1) || { echo "setup: apt-get source $pkg failed" >&2; exit 1; }
  fi
  ls -d "$dir"/"$pkg"-*/ | head -n 1
}

for target in i686 x86_64; do
  triple=$target-w64-mingw32
  prefix=$deps/$target
  if [ ! -f "$prefix/lib/libz.a" ]; then
    mkdir -p "$prefix/lib" "$prefix/include"
    # Debian's mingw zlib, copied beside the others so that one prefix serves the build.
    cp /usr/$triple/lib/libz.a "$prefix/lib/"
    cp /usr/$triple/include/zlib.h /usr/$triple/include/zconf.h "$prefix/include/"
  fi
  if [ ! -f "$prefix/lib/libjpeg.a" ]; then
    echo "setup: cross-building libjpeg for $target from Debian's source package ..."
    src=$(fetch_source libjpeg-turbo "$deps/src")
    rm -rf "$deps/work/jpeg-$target" && mkdir -p "$deps/work/jpeg-$target"
    quiet cmake -S "$src" -B "$deps/work/jpeg-$target" -G Ninja \
      -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=$target -DCMAKE_C_COMPILER=$triple-gcc-posix \
      -DCMAKE_RC_COMPILER=$triple-windres -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
      -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
    quiet cmake --build "$deps/work/jpeg-$target" --target jpeg-static
    cp "$deps/work/jpeg-$target/libjpeg.a" "$prefix/lib/"
    cp "$src"/jpeglib.h "$src"/jmorecfg.h "$src"/jerror.h "$deps/work/jpeg-$target/jconfig.h" "$prefix/include/"
  fi
  if [ ! -f "$prefix/lib/libpng.a" ]; then
    echo "setup: cross-building libpng for $target from Debian's source package ..."
    src=$(fetch_source libpng1.6 "$deps/src")
    rm -rf "$deps/work/png-$target" && mkdir -p "$deps/work/png-$target"
    quiet cmake -S "$src" -B "$deps/work/png-$target" -G Ninja \
      -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=$target -DCMAKE_C_COMPILER=$triple-gcc-posix \
      -DCMAKE_RC_COMPILER=$triple-windres -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
      -DPNG_EXECUTABLES=OFF \
      -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
    quiet cmake --build "$deps/work/png-$target"
    cp "$deps/work/png-$target"/libpng16.a "$prefix/lib/libpng.a"
    cp "$src"/png.h "$src"/pngconf.h "$deps/work/png-$target/pnglibconf.h" "$prefix/include/"
  fi
done
echo "setup: ready"

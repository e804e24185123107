#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2003-2026 Marvolden Group
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package of the build tree given as $1 in the folder $2 (emptied first),
# checks its name, control fields and contents with dpkg-deb, runs lintian on it, and unpacks
# it into $2/root with dpkg -x. Nothing is installed on this machine.
set -euo pipefail
build=$1
out=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out/cpack" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log"; fail "cpack"; }

version=$("$build/ui/zelkor-bin" --version | sed -n 's/^Zelkor //p')
[ -n "$version" ] || fail "no version from the program"
arch=$(dpkg --print-architecture)
deb=$out/cpack/zelkor_${version}_${arch}.deb
[ -f "$deb" ] || fail "no $deb; made: $(ls "$out/cpack")"

field() { dpkg-deb --field "$deb" "$1"; }
expect_field() {  # expect_field NAME VALUE
  [ "$(field "$1")" = "$2" ] || fail "$1 is '$(field "$1")', not '$2'"
}
expect_field Package zelkor
expect_field Version "$version"
expect_field Architecture "$arch"
expect_field Section games
expect_field Priority optional
expect_field Maintainer "Marvolden Group <support@marvolden.example>"
description=$(field Description)
[ "$(head -n 1 <<<"$description")" = "one-minute shooting gallery at sea" ] ||
  fail "synopsis: $(head -n 1 <<<"$description")"
[ "$(wc -l <<<"$description")" -ge 5 ] || fail "no long description: $description"

# The libraries the program links, as dpkg-shlibdeps found them, and what it opens by name.
depends=$(field Depends)
echo "Depends: $depends"
IFS=',' read -ra entries <<<"$depends"
entries=("${entries[@]# }")
has() {  # has ENTRY-PATTERN: some entry of Depends matches
  local e
  for e in "${entries[@]}"; do
    # shellcheck disable=SC2053
    [[ $e == $1 ]] && return 0
  done
  fail "Depends has no entry like '$1'"
}
# Debian 13's libraries carry the names of their 64-bit time (libqt6core6t64).
for lib in libc6 libstdc++6 "libqt6core6*" "libqt6gui6*" "libqt6widgets6*" libsdl2-2.0-0 \
  libsdl2-mixer-2.0-0 libfluidsynth3 libogg0 libfontconfig1; do
  has "$lib (>= *)"
done
has "timgm6mb-soundfont | sf2-soundfont-gm"
for font in fonts-dejavu-core fonts-liberation2 fonts-kaushanscript \
  "fonts-liberation (<< 1:2) | fonts-urw-base35"; do
  has "$font"
done
# Each package it names is one this release has.
for name in $(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/ //g' | sort -u); do
  apt-cache show "$name" >/dev/null 2>&1 || fail "Depends names $name, which this release lacks"
done

# Exactly these files, owned by root, executables 0755 and data 0644, folders 0755.
id=example.marvolden.Zelkor
expected=(
  "-rwxr-xr-x ./usr/games/zelkor"
  "-rwxr-xr-x ./usr/libexec/zelkor/zelkor-bin"
  "-rw-r--r-- ./usr/share/applications/$id.desktop"
  "-rw-r--r-- ./usr/share/doc/zelkor/changelog.gz"
  "-rw-r--r-- ./usr/share/doc/zelkor/copyright"
)
for size in 128 256 32 48 64; do
  expected+=("-rw-r--r-- ./usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
expected+=(
  "-rw-r--r-- ./usr/share/lintian/overrides/zelkor"
  "-rw-r--r-- ./usr/share/man/man6/zelkor.6.gz"
  "-rw-r--r-- ./usr/share/metainfo/$id.metainfo.xml"
  "-rw-r--r-- ./usr/share/zelkor/midi.mid"
)
listing=$(dpkg-deb --contents "$deb")
files=$(awk '$1 !~ /^d/ {print $1, $6}' <<<"$listing" | sort -k2)
[ "$files" = "$(printf '%s\n' "${expected[@]}")" ] ||
  fail "contents differ:"$'\n'"$(diff <(printf '%s\n' "${expected[@]}") - <<<"$files")"
awk '$2 != "root/root" {print}' <<<"$listing" | grep . && fail "files not owned by root"
awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" {print}' <<<"$listing" | grep . && fail "folder modes"

# lintian: every tag is shown, down to the pedantic and informational ones; an error or a
# warning fails.
status=0
lintian --fail-on error,warning --pedantic --display-info "$deb" >"$out/lintian.log" 2>&1 ||
  status=$?
echo "lintian says:"
grep -v '^running with root privileges' "$out/lintian.log" || echo "(nothing)"
[ $status -eq 0 ] || fail "lintian: status $status"

# Made again in another folder, later and under another umask, the package is the same to
# the byte: its time stamps are the release's and its modes its own. (Builds of the program in
# two folders are compared by scripts/check-distros.)
sleep 2
(umask 077 && cpack --config "$build/CPackConfig.cmake" -B "$out/again" >"$out/again.log" 2>&1) ||
  { cat "$out/again.log"; fail "cpack under umask 077"; }
cmp "$deb" "$out/again/$(basename "$deb")" || fail "a second package under umask 077 differs"
released=$(date -u -d "@$(dpkg-parsechangelog -l "$(dirname "$0")/../../dist/changelog" -STimestamp)" \
  '+%Y-%m-%d %H:%M')
awk -v t="$released" '$4 " " $5 != t {print}' <<<"$listing" | grep . &&
  fail "time stamps that are not the change log's ($released)"

dpkg -x "$deb" "$out/root"
# The unpacked launcher answers its version and writes nothing.
home=$out/home
mkdir -p "$home"
[ "$(HOME=$home XDG_DATA_HOME='' "$out/root/usr/games/zelkor" --version)" = "Zelkor $version" ] ||
  fail "unpacked launcher --version"
[ -z "$(ls -A "$home")" ] || fail "--version wrote into the home folder"
rmdir "$home"
echo "package $(basename "$deb") is sound"

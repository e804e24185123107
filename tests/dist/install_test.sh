#!/usr/bin/env bash
# Installs the build tree given as $1 into a scratch prefix, validates the desktop entry and
# the AppStream metadata, checks the icon sizes, and starts the launcher once.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
id=example.marvolden.Zelkor

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo"

for size in 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$icon" ] || fail "missing $icon"
  got=$(identify -format '%wx%h' "$icon")
  [ "$got" = "${size}x${size}" ] || fail "$icon is $got"
done
[ -f "$prefix/share/zelkor/midi.mid" ] || fail "music not installed"

# The launcher makes the data folder, puts the music there and runs the program in it.
home=$scratch/home
mkdir -p "$home"
out=$(HOME=$home XDG_DATA_HOME= "$prefix/bin/zelkor" --version) || fail "launcher exit status"
[ "$out" = "Zelkor 1.00.0" ] || fail "launcher printed '$out'"
[ -f "$home/.local/share/zelkor/midi.mid" ] || fail "default data folder not prepared"
XDG_DATA_HOME=$scratch/xdg "$prefix/bin/zelkor" --version >/dev/null || fail "launcher with XDG_DATA_HOME"
[ -f "$scratch/xdg/zelkor/midi.mid" ] || fail "XDG_DATA_HOME not used"
echo "installed tree is valid"

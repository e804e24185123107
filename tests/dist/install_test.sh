#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2003-2026 Marvolden Group
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build tree given as $1 (of version $2) into a scratch prefix, validates the desktop entry, the
# AppStream metadata and the manual page, checks the icon sizes, and runs the launcher without
# a display: asked for the version it writes nothing, started for a game it prepares the
# player's data folder.
set -euo pipefail
build=$1
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
prefix=$scratch/prefix
id=example.marvolden.Zelkor

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }

desktop=$prefix/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop entry"
# It starts the installed launcher by its full path, and names the class of the game's windows.
[ "$(sed -n 's/^Exec=//p' "$desktop")" = "$prefix/games/zelkor" ] ||
  fail "desktop entry: $(grep ^Exec= "$desktop")"
grep -qx "StartupWMClass=ZELKOR" "$desktop" || fail "desktop entry: no StartupWMClass=ZELKOR"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo"

for size in 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$icon" ] || fail "missing $icon"
  got=$(identify -format '%wx%h' "$icon")
  [ "$got" = "${size}x${size}" ] || fail "$icon is $got"
done
[ -f "$prefix/share/zelkor/midi.mid" ] || fail "music not installed"

[ -x "$prefix/games/zelkor" ] || fail "launcher not installed in games/"
[ -x "$prefix/libexec/zelkor/zelkor-bin" ] || fail "program not installed in libexec/zelkor/"
man --warnings -l "$prefix/share/man/man6/zelkor.6.gz" 2>&1 >/dev/null | grep . &&
  fail "manual page has warnings"

# Asked for its version only, the launcher answers and leaves the home folder alone.
home=$scratch/home
mkdir -p "$home"
out=$(HOME=$home XDG_DATA_HOME='' "$prefix/games/zelkor" --version) || fail "launcher exit status"
[ "$out" = "Zelkor $version" ] || fail "launcher printed '$out'"
[ -z "$(ls -A "$home")" ] || fail "--version wrote into the home folder: $(ls -A "$home")"

# Asked for help, the program prints its usage on standard output, GNU-style, and writes
# nothing, wherever it runs.
mkdir -p "$scratch/cwd"
out=$(cd "$scratch/cwd" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" "$prefix/libexec/zelkor/zelkor-bin" --help 2>"$scratch/help.err") ||
  fail "--help exit status"
[ ! -s "$scratch/help.err" ] || fail "--help wrote to standard error: $(cat "$scratch/help.err")"
[ "$(head -n 1 <<<"$out")" = "Usage: zelkor [OPTION]..." ] || fail "--help printed: $out"
grep -q -- "^      --version  output version information and exit$" <<<"$out" ||
  fail "--help names no --version: $out"
[ -z "$(find "$home" "$scratch/cwd" -mindepth 1)" ] || fail "--help wrote files"

# Started for a game, it makes the data folder and puts the music there before the program
# runs; with no display the program then says so and ends.
no_display() {  # no_display VAR=VALUE...: runs the launcher without any display
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$home" "$@" \
    "$prefix/games/zelkor" 2>&1 && fail "started without a display"
  return 0
}
out=$(no_display XDG_DATA_HOME=)
case $out in *"needs a graphical display"*) ;; *) fail "no-display message: $out" ;; esac
cmp -s "$prefix/share/zelkor/midi.mid" "$home/.local/share/zelkor/midi.mid" ||
  fail "default data folder not prepared"
no_display XDG_DATA_HOME="$scratch/xdg" >/dev/null
[ -f "$scratch/xdg/zelkor/midi.mid" ] || fail "XDG_DATA_HOME not used"
no_display XDG_DATA_HOME=relative/path >/dev/null
[ ! -e "$scratch/relative" ] || fail "a relative XDG_DATA_HOME was used"
echo "installed tree is valid"

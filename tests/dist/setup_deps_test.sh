#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2003-2026 Marvolden Group
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs scripts/setup-deps (given as $1) with stand-ins for dpkg-query, apt-get and sudo on a
# PATH of its own, and checks whom it asks to install what: as root it installs itself, a user
# with sudo installs through sudo, and a user without sudo, or whom sudo refuses, is shown the
# one command to run as root and the set-up stops.
set -euo pipefail
setup_deps=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"

fail() { echo "FAIL: $*" >&2; exit 1; }

# The tools setup-deps uses, and nothing else: in particular no sudo unless a case adds one.
bin=$scratch/bin
mkdir "$bin"
for tool in bash env id grep cat tr; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
# Every package is missing except those named in $INSTALLED, and those $STATES gives a status
# (NAME=WANT_FLAG_STATE); each query is noted.
cat >"$bin/dpkg-query" <<'END'
#!/bin/sh
for name; do :; done
echo "$name" >>"$LOGS/queried"
case " $INSTALLED " in *" $name "*) printf 'install ok installed'; exit 0 ;; esac
for pair in $STATES; do
  case $pair in "$name="*) printf '%s' "${pair#*=}" | tr _ ' '; exit 0 ;; esac
done
exit 1
END
cat >"$bin/apt-get" <<'END'
#!/bin/sh
echo "$(id -u) $*" >>"$LOGS/apt-get"
END
chmod 755 "$bin/dpkg-query" "$bin/apt-get"
cp "$setup_deps" "$scratch/setup-deps"
chmod 755 "$scratch/setup-deps"

# A sudo that lets the user through, and one that refuses (as sudo -v does for a user who is
# not in the sudoers list).
mkdir "$scratch/sudo-yes" "$scratch/sudo-no"
cat >"$scratch/sudo-yes/sudo" <<'END'
#!/bin/sh
echo "$*" >>"$LOGS/sudo"
[ "$1" = -v ] && exit 0
exec "$@"
END
cat >"$scratch/sudo-no/sudo" <<'END'
#!/bin/sh
echo "$*" >>"$LOGS/sudo"
echo "Sorry, user $(id -un) may not run sudo." >&2
exit 1
END
chmod 755 "$scratch"/sudo-*/sudo

# run AS_USER EXTRA_PATH: runs the set-up with cmake and git installed, as the user, and leaves
# its status in $status, its standard error in $err and the stand-ins' notes in $LOGS.
run() {
  local user=$1 extra=$2
  LOGS=$(mktemp -d "$scratch/logs.XXXX")
  chmod 777 "$LOGS"
  local as=()
  if [ "$user" != root ]; then
    if [ "$(id -u)" -eq 0 ]; then
      as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    elif [ "$(id -un)" != "$user" ]; then
      return 1
    fi
  fi
  status=0
  err=$("${as[@]}" /usr/bin/env -i PATH="$extra$bin" LOGS="$LOGS" INSTALLED="cmake git" \
    STATES="${STATES:-}" ZELKOR_RELEASE="${ZELKOR_RELEASE:-}" \
    "$scratch/setup-deps" 2>&1 >/dev/null) || status=$?
}
# The packages the set-up asked about, less the installed ones, in its order.
expected_missing() { grep -vx -e cmake -e git "$LOGS/queried" | tr '\n' ' ' | sed 's/ $//'; }

# As root: apt-get itself, as root, with exactly the missing packages.
if [ "$(id -u)" -eq 0 ]; then
  run root ""
  [ "$status" -eq 0 ] || fail "as root: status $status: $err"
  [ ! -e "$LOGS/sudo" ] || fail "as root: sudo was used"
  grep -qx "0 update -qq" "$LOGS/apt-get" || fail "as root: no apt-get update"
  grep -qx "0 install -y -qq --no-install-recommends $(expected_missing)" "$LOGS/apt-get" ||
    fail "as root: apt-get was asked for: $(cat "$LOGS/apt-get")"
  user=nobody
else
  user=$(id -un)
fi

# A user without sudo, and one whom sudo refuses: the su command, and nothing installed.
for extra in "" "$scratch/sudo-no:"; do
  run "$user" "$extra"
  [ "$status" -ne 0 ] || fail "without sudo ($extra): the set-up went on"
  [ ! -e "$LOGS/apt-get" ] || fail "without sudo ($extra): apt-get ran"
  command=$(printf '%s\n' "$err" | grep "su -c" | sed 's/^ *//') ||
    fail "without sudo ($extra): no su command in: $err"
  want="su -c 'apt-get update && apt-get install -y --no-install-recommends $(expected_missing)'"
  [ "$command" = "$want" ] || fail "without sudo ($extra): '$command', wanted '$want'"
  printf '%s\n' "$err" | grep -q "needs root" || fail "no reason given: $err"
done
[ -n "$(cat "$LOGS/sudo")" ] || fail "the refusing sudo was not asked"

# A user whom sudo lets through: apt-get through sudo.
run "$user" "$scratch/sudo-yes:"
[ "$status" -eq 0 ] || fail "with sudo: status $status: $err"
grep -qx -- "-v" "$LOGS/sudo" || fail "with sudo: sudo -v not asked"
grep -q "install -y -qq --no-install-recommends $(expected_missing)\$" "$LOGS/apt-get" ||
  fail "with sudo: apt-get was asked for: $(cat "$LOGS/apt-get")"

# A package an apt run still busy has unpacked, or left for its triggers, is there: asking apt
# for it again would only fail on that run's lock. One removed, or broken half-way, is not.
STATES="g++=install_ok_triggers-pending pkg-config=install_ok_half-configured
  ninja-build=install_ok_unpacked libgl-dev=install_ok_triggers-awaited xvfb=hold_ok_installed
  clang=deinstall_ok_config-files xauth=install_reinstreq_half-installed"
run "$user" "$scratch/sudo-yes:"
asked=" $(sed -n 's/.*--no-install-recommends //p' "$LOGS/apt-get") "
for p in g++ pkg-config ninja-build libgl-dev xvfb; do
  [[ $asked != *" $p "* ]] || fail "installed, yet asked for again: $p"
done
for p in clang xauth; do [[ $asked == *" $p "* ]] || fail "missing, yet not asked for: $p"; done
unset STATES

# Each release is asked for its own names: Debian 12's clang 14, Debian 13's clang 19.
for release in bookworm:libclang-rt-14-dev:libclang-rt-19-dev trixie:libclang-rt-19-dev:libclang-rt-14-dev; do
  IFS=: read -r ZELKOR_RELEASE want other <<<"$release"
  run "$user" "$scratch/sudo-yes:"
  grep -qx "$want" "$LOGS/queried" || fail "$ZELKOR_RELEASE: $want not asked about"
  ! grep -qx "$other" "$LOGS/queried" || fail "$ZELKOR_RELEASE: asked about $other"
done

# Nothing missing (of the last release's packages): nothing asked of anyone.
all=$(tr '\n' ' ' <"$LOGS/queried")
LOGS=$(mktemp -d "$scratch/logs.XXXX")
env -i PATH="$bin" LOGS="$LOGS" INSTALLED="$all" ZELKOR_RELEASE="$ZELKOR_RELEASE" \
  "$scratch/setup-deps" ||
  fail "with everything installed: status $?"
[ ! -e "$LOGS/apt-get" ] || fail "with everything installed: apt-get ran"
echo "set-up asks the right one for the right packages"

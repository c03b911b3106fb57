#!/usr/bin/env bash
# skyhook started bare on a machine without a display: it says so, plays level 1.1 through the menu with the
# autopilot, writes the completion screen into its data folder and exits 0.
# Usage: DemoTest.sh SKYHOOK
set -uo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$work" "$game" 2>&1)
status=$?
fail() {
  echo "FAILED: $1 (exit $status)"
  echo "$out" | grep -v '\[info\]' | tail -10
  exit 1
}
[ "$status" = 0 ] || fail "the demo did not exit 0"
grep -q "^skyhook: no display found: playing the demo" <<<"$out" || fail "no word that there is no display"
grep -qE "^level 1\.1: completed in [0-9]+ s, stars [0-3]/3, cash \+[0-9]+, gold \+[0-9]+, fuel -1$" <<<"$out" ||
  fail "no completion line"
picture="$work/skyhook/demo-completed.png"
[ -s "$picture" ] || fail "no picture at the data folder's demo-completed.png"
[ "$(head -c 8 "$picture" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the picture is no PNG"
echo "the demo played and drew its completion screen"

#!/usr/bin/env bash
# skyhook --autopilot --level on bad values: each exits 2 with a message naming what is allowed.
# Usage: LevelOptionTest.sh SKYHOOK
set -uo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
expect() {
  local want=$1 pattern=$2
  shift 2
  local out status
  out=$("$game" --headless --data-dir "$work/data" "$@" 2>&1)
  status=$?
  if [ "$status" != "$want" ] || ! grep -qF -- "$pattern" <<<"$out"; then
    echo "FAILED: skyhook $* -> exit $status (wanted $want and '$pattern'):"
    echo "$out" | tail -5
    failures=$((failures + 1))
  fi
}
# out of the catalogue: the message lists the chapters' ranges
expect 2 "--level 9.1 is not a level of the game (the levels are 1.1-1.5" --autopilot --level 9.1
expect 2 "--level 1.99 is not a level of the game (the levels are 1.1-1.5" --autopilot --level 1.99
# not C.L at all
expect 2 "--level: wants CHAPTER.LEVEL, each from 1 (e.g. 2.3), got '0.1'" --autopilot --level 0.1
expect 2 "--level: wants CHAPTER.LEVEL, each from 1 (e.g. 2.3), got '1'" --autopilot --level 1
expect 2 "--level: wants CHAPTER.LEVEL, each from 1 (e.g. 2.3), got '1.x'" --autopilot --level 1.x
expect 2 "--level is the level of --autopilot; give both" --level 1.2
[ "$failures" = 0 ] || exit 1
echo "all --level cases behave"

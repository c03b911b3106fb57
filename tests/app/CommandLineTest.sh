#!/usr/bin/env bash
# skyhook on bad input: bad usage exits 2 naming the option, broken content exits 1 naming file, node and
# field (a broken main menu before the boot wait is over), and nothing aborts.
# Usage: CommandLineTest.sh SKYHOOK CONTENT_DIR
set -uo pipefail
game=$1
content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect STATUS PATTERN ARGS...: runs the game headless on a scratch data folder; checks status and output.
expect() {
  local want=$1 pattern=$2
  shift 2
  local out status
  out=$("$game" --data-dir "$work/data" "$@" 2>&1 < /dev/null)
  status=$?
  if [ "$status" != "$want" ] || ! grep -qF -- "$pattern" <<<"$out"; then
    echo "FAILED: skyhook $* -> exit $status (wanted $want and '$pattern'):"
    echo "$out" | tail -5
    failures=$((failures + 1))
  fi
}

expect 2 "--frames: wants a whole number from 0 to" --headless --frames -1
expect 2 "--frames: wants a whole number from 0 to" --headless --frames 99999999999999999999
expect 2 "--quality: wants a whole number from 0 to 5, got '9'" --headless --quality 9
expect 2 "--seed: wants a whole number from 0 to" --headless --seed -1
expect 2 "--size: wants WxH, each side from 1 to 8192" --headless --size 0x0
expect 2 "--content-dir: folder '$work/nowhere' does not exist" --headless --content-dir "$work/nowhere"
expect 2 "is a folder, not a file" --headless --scene "$work"
out=$("$game" --headless --data-dir "" 2>&1)
[ $? = 2 ] && grep -qF -- "--data-dir: wants a folder, got an empty value" <<<"$out" || {
  echo "FAILED: --data-dir \"\" -> $out"
  failures=$((failures + 1))
}

# A number no double holds, in a scene given with --scene: exit 1 naming file, node and field.
cat > "$work/huge.json" <<'JSON'
{"nodes": [{"name": "Sky", "children": [{"name": "Sun", "transform": {"position": [0, 1e999, 0]}}]}]}
JSON
expect 1 "huge.json:1:91: node 'Sky/Sun', field 'position[1]': number 1e999 is out of range" --headless --frames 2 \
  --scene "$work/huge.json"

# Broken content the game cannot start without: exit 1 at once. 30 frames are half a second, far short of
# the 6 s boot wait, so the error must come from the boot check, not from the later menu load.
broken() {
  local file=$1 text=$2
  rm -rf "$work/content" "$work/data"
  cp -r "$content" "$work/content"
  printf '%s' "$text" > "$work/content/$file"
}
# file | its broken text | what the error says
while IFS='|' read -r file text message; do
  broken "$file" "$text"
  expect 1 "$message" --headless --frames 30 --content-dir "$work/content"
done <<'CASES'
scenes/MainMenue.json|{"nodes": [{"name": "Menu", "components": [{"type": "Canvas"}|scenes/MainMenue.json:1:
scenes/MainMenue.json|{"nodes": [{"name": "Menu", "components": [{"type": "NoSuchThing"}]}]}|scenes/MainMenue.json:1:53: node 'Menu', field 'NoSuchThing': unknown component type
scenes/MainMenue.json|{"nodes": [{"name": "Menu", "components": [{"type": "Canvas", "matchWidthOrHeight": "half"}]}]}|node 'Menu', field 'Canvas.matchWidthOrHeight': must be a number
scenes/MainMenue.json|{"nodes": [{"name": "Menu", "components": [{"type": "Canvas", "referenceResolution": [1e300, 1080]}]}]}|field 'Canvas.referenceResolution': value 1e+300 is out of range
assets/Statics.json|{"cash": "cash", "gold": 1e999}|assets/Statics.json:1:30: field 'gold': number 1e999 is out of range
assets/RuntimeResources.json|{"chapters": [{"chapterLevels": [{"earnedCash": 1e999}]}]}|assets/RuntimeResources.json
assets/DefaultGameData.json|{"version": 1e999}|the default state asset cannot be loaded
CASES
# A stand-in default never becomes the player's save.
[ ! -e "$work/data/HeliData_1" ] || { echo "FAILED: a save was written from a broken default state"; failures=$((failures + 1)); }

# A preferences path that is a folder is named as such; the game runs on.
rm -rf "$work/data" && mkdir -p "$work/data/prefs.txt"
expect 0 "is a folder" --headless --frames 2 --scene "$content/scenes/Demo.json"

# replays_match FILE RECORDED [LINE]: replays FILE twice; each must exit 0 and end on the recorded state-hash line
# (and print a line matching the pattern LINE when given).
replays_match() {
  local file=$1 recorded=$2 line=${3:-} pass run status replayed
  for pass in 1 2; do
    run=$("$game" --replay "$file" 2>/dev/null)
    status=$?
    replayed=$(grep '^state-hash ' <<<"$run")
    if [ "$status" != 0 ] || ! [[ "$recorded" =~ ^state-hash\ [0-9a-f]{16}$ ]] || [ "$replayed" != "$recorded" ] ||
       { [ -n "$line" ] && ! grep -q -- "$line" <<<"$run"; }; then
      echo "FAILED: replay $pass of $(basename "$file") (exit $status): '$replayed', recorded '$recorded'"
      failures=$((failures + 1))
    fi
  done
}

# divergence_named FILE FRAME: with the recorded hash of FRAME changed, the replay fails and names that frame.
divergence_named() {
  local file=$1 frame=$2 first out
  first=$(grep -n '^f ' "$file" | head -1 | cut -d: -f1)
  sed -i "$((first + frame))s/ [0-9a-f]\{16\}\$/ 0123456789abcdef/" "$file"
  out=$("$game" --replay "$file" 2>&1)
  [ $? = 1 ] && grep -qF "the replay leaves its recording at frame $frame (recorded state hash 0123456789abcdef" <<<"$out" || {
    echo "FAILED: a changed $(basename "$file") replayed as if whole: $(tail -2 <<<"$out")"
    failures=$((failures + 1))
  }
}

# Record a boot to the menu from a data folder that holds a save, then replay it twice: one state hash for all.
rm -rf "$work/data" && mkdir -p "$work/data"
"$game" --headless --data-dir "$work/data" --frames 30 > /dev/null 2>&1
recorded=$("$game" --data-dir "$work/data" --record "$work/boot.rec" --frames 500 2>/dev/null | grep '^state-hash ')
replays_match "$work/boot.rec" "$recorded"
grep -q '^file HeliData_1 ' "$work/boot.rec" || { echo "FAILED: the recording lacks the save it started from"; failures=$((failures + 1)); }
# A replay that leaves its recording says where and fails.
divergence_named "$work/boot.rec" 100
expect 2 "--record needs --frames N (from 1 to 1000000000000) or --autopilot" --record "$work/x.rec"

# An autopilot level run recorded from a fresh folder (three level runs: the slowest case of this script): the
# recording run and two replays end on one state hash, each with the level completed; a replay that leaves the
# recording names the frame.
rm -rf "$work/data" && mkdir -p "$work/data"
recorded=$("$game" --headless --data-dir "$work/data" --autopilot --level 1.1 --record "$work/level.rec" 2>/dev/null |
           grep '^state-hash ')
replays_match "$work/level.rec" "$recorded" '^level 1\.1: completed in '
grep -q '^launch autopilot 1\.1$' "$work/level.rec" || { echo "FAILED: the recording lacks its autopilot level"; failures=$((failures + 1)); }
divergence_named "$work/level.rec" 200

# --autopilot --level: C.L from 1 at parse time, the catalogue's range once the content is read.
expect 2 "--level 9.1 is not a level of the game (the levels are 1.1-1.8" --headless --autopilot --level 9.1
expect 2 "--level 1.99 is not a level of the game (the levels are 1.1-1.8" --headless --autopilot --level 1.99
expect 2 "--level: wants CHAPTER.LEVEL, each from 1 (e.g. 2.3), got '0.1'" --headless --autopilot --level 0.1
expect 2 "--level: wants CHAPTER.LEVEL, each from 1 (e.g. 2.3), got '1'" --headless --autopilot --level 1
expect 2 "--level: wants CHAPTER.LEVEL, each from 1 (e.g. 2.3), got '1.x'" --headless --autopilot --level 1.x
expect 2 "--level is the level of --autopilot; give both" --headless --level 1.2
expect 2 "--autopilot plays the game from its boot" --headless --autopilot --scene "$work/boot.rec"

[ "$failures" = 0 ] && echo "command line: all checks passed"
exit "$failures"

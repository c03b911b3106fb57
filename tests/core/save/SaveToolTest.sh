#!/usr/bin/env bash
# skyhook-save on the reference files: dump prints the reference dumps, encode writes the reference bytes,
# check accepts them and refuses a damaged copy naming offset, record and field.
# Usage: SaveToolTest.sh TOOL DATA_DIR
set -euo pipefail
tool=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for f in default unicode shared_ref empty_values; do
  "$tool" dump "$data/$f.bin" > "$work/$f.json"
  cmp "$work/$f.json" "$data/$f.json"
  "$tool" check "$data/$f.bin" | grep -q ": OK ("
done
for f in default unicode; do
  "$tool" encode "$data/$f.json" "$work/$f.bin"
  cmp "$work/$f.bin" "$data/$f.bin"
done

head -c 2000 "$data/default.bin" > "$work/cut.bin"
if out=$("$tool" check "$work/cut.bin"); then
  echo "check accepted a truncated file"
  exit 1
fi
echo "$out" | grep -q "offset 1998 (0x7CE), record ClassWithId, field jetNumber: truncated"
if "$tool" dump "$work/cut.bin" > /dev/null 2>&1; then
  echo "dump accepted a truncated file"
  exit 1
fi
echo '{"$id": 1, "$type": "GameData"}' > "$work/bad.json"
if "$tool" encode "$work/bad.json" "$work/out.bin" 2> "$work/err.txt"; then
  echo "encode accepted an incomplete state"
  exit 1
fi
grep -q 'member "version" missing' "$work/err.txt"
[ ! -e "$work/out.bin" ]
# A huge file is refused by its size, before it is read (a sparse file: no disk space used).
truncate -s 200M "$work/huge.bin"
if "$tool" check "$work/huge.bin" 2> "$work/err.txt"; then
  echo "check accepted a 200 MB file"
  exit 1
fi
grep -q "209715200 bytes; the limit is 1048576" "$work/err.txt"
mkdir "$work/folder.bin"
if "$tool" check "$work/folder.bin" 2> "$work/err.txt"; then
  echo "check accepted a folder"
  exit 1
fi
grep -q "is a folder" "$work/err.txt"
# bench: one line with the median round trip; a damaged file is refused like check refuses it.
"$tool" bench "$data/default.bin" 20 | grep -Eq '^round-trip [0-9]+\.[0-9] us$'
if "$tool" bench "$work/cut.bin" 5 > /dev/null 2>&1; then
  echo "bench accepted a truncated file"
  exit 1
fi
"$tool" --help | grep -q "check"
echo "skyhook-save: all checks passed"

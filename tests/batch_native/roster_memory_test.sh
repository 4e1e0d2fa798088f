#!/bin/sh
# Hostile rosters of 64 MiB, each refused with its own message and status 2
# under an address-space limit of the roster's size plus 48 MiB (32 MiB for
# the reading, 16 MiB for the program itself), never aborted.
#   roster_memory_test.sh GIUDIZIO
set -eu
giudizio="$1"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
python3 - "$folder" <<'PY'
import sys
folder, size = sys.argv[1], 64 << 20
rosters = {
    "separators": b";" * size,
    "lines": b"Mario;Rossi;m;storia\n" * (size // 21),
    "short-lines": b"a;\n" * (size // 3),
    "windows-1252": b"\xe9;" * (size // 2),
    "quote": b'"' + b"a" * (size - 1),
    "utf-16": b"\xff\xfe" + "Mario;Rossi;m;storia\r\n".encode("utf-16-le") * ((size - 2) // 44),
}
for name, data in rosters.items():
    open(f"{folder}/{name}.csv", "wb").write(data)
PY
limit=$(((64 + 48) << 20))
status=0
for roster in "$folder"/*.csv; do
  set +e
  prlimit --as="$limit" "$giudizio" --print --class "$roster" >"$folder/out" 2>"$folder/err"
  code=$?
  set -e
  if [ "$code" -ne 2 ] || ! grep -q "nessun giudizio scritto" "$folder/err"; then
    echo "$(basename "$roster"): status $code, expected 2 with the roster's message:"
    head -c 2000 "$folder/err"
    status=1
  fi
done
exit "$status"

#!/bin/sh
# Hostile rosters (CSV text of 64 MiB; spreadsheets that inflate to far more
# than their size), each refused with its own message and status 2 under an
# address-space limit of the roster's size plus 48 MiB (32 MiB for the
# reading, 16 MiB for the program itself), never aborted.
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

import zipfile
workbook = '<workbook xmlns:r="r"><sheets><sheet name="A" sheetId="1" r:id="rId1"/></sheets></workbook>'
relations = '<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/></Relationships>'
def sheet(name, pieces):
    with zipfile.ZipFile(f"{folder}/{name}.xlsx", "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("xl/workbook.xml", workbook)
        z.writestr("xl/_rels/workbook.xml.rels", relations)
        with z.open("xl/worksheets/sheet1.xml", "w") as part:
            part.write(b"<worksheet><sheetData>")
            for piece in pieces:
                part.write(piece)
            part.write(b"</sheetData></worksheet>")
row = "".join("<c><v>%d</v></c>" % k for k in range(6))
sheet("cells", (('<row r="%d">%s</row>' % (r, row)).encode() for r in range(1, 200001)))
sheet("blanks", (b" " * (1 << 20) for _ in range(300)))
sheet("rows", (('<row r="%d"><c t="inlineStr"><is><t>Rossi Mario</t></is></c></row>' % r).encode()
               for r in range(1, 200001)))
PY
status=0
for roster in "$folder"/*.csv "$folder"/*.xlsx; do
  limit=$(($(stat -c %s "$roster") + (48 << 20)))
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

#!/usr/bin/env python3
"""Every allocation that fails in a class run, in the program or inside a
library (expat, libzip, zlib, ISA-L, utf8proc, the dynamic loader), ends the
run with status 70 and the program's Italian line, or is overcome: one
allocation made to fail at a time (failing_malloc.so), at points spread over
the whole run.

libzip reads a damaged central directory and a failed allocation in it
alike (ZIP_ER_NOZIP, or no error code at all), so a spreadsheet may also be
refused as a damaged zip (status 2); never with a library's English words
for memory, never an abort.

    allocation_failure_test.py GIUDIZIO FAILING_MALLOC ROSTERS_DIR
"""
import os
import subprocess
import sys
import tempfile

giudizio, failing_malloc, rosters = sys.argv[1:4]
RUNS_PER_CASE = 150
OUT_OF_MEMORY = ("giudizio: memoria esaurita: nessun giudizio scritto.", "giudizio: memoria esaurita.")

work = tempfile.mkdtemp()
csv = os.path.join(work, "classe.csv")
with open(csv, "w", encoding="utf-8") as f:
    # Decomposed accents, so that the names go through NFC.
    f.write("nome;cognome;sesso;materia\nJose\u0301;Nu\u0301n\u0303ez;m;storia\nAnna;Rossi;f;arte\n")
xlsx = os.path.join(rosters, "classe.xlsx")
CASES = [
    ("csv to json", [csv, "--format", "json"], False),
    ("xlsx to csv", [xlsx, "--subject", "storia"], True),
    ("xlsx to xlsx", [xlsx, "--subject", "storia", "--format", "xlsx", "--output", os.path.join(work, "o.xlsx")], True),
]


def run(arguments, **env):
    environment = dict(os.environ, LD_PRELOAD=failing_malloc, **env)
    return subprocess.run([giudizio, "--print", "--class", *arguments, "--seed", "1"], env=environment,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=60)


faults = []
for name, arguments, zip_reader in CASES:
    count_file = os.path.join(work, "count")
    whole = run(arguments, GIUDIZIO_COUNT_TO=count_file)
    if whole.returncode != 0:
        faults.append(f"{name}: status {whole.returncode} without a failure: {whole.stderr.decode()}")
        continue
    total = int(open(count_file).read())
    if total < 100:
        faults.append(f"{name}: only {total} allocations counted: the failing allocator is not in use")
        continue
    step = max(1, total // RUNS_PER_CASE)
    # From 1: the first allocation is the C++ library's own, before main.
    for n in range(1, total, step):
        result = run(arguments, GIUDIZIO_FAIL_ONLY=str(n))
        said = result.stderr.decode("utf-8", "replace").strip()
        if result.returncode == 0:
            continue
        if result.returncode == 70 and said in OUT_OF_MEMORY:
            continue
        if zip_reader and result.returncode == 2 and ("il file non è un archivio zip completo" in said or
                                                       "il file zip è rovinato" in said):
            continue
        faults.append(f"{name}, allocation {n} failed: status {result.returncode}: {said[:300]}")

for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)

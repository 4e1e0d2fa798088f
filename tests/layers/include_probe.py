#!/usr/bin/env python3
"""Compiles one #include with a library's include directories and checks the
outcome: its own headers and those of the libraries it links are found, any
other layer's header is not (the compiler says it has no such file).

Usage: include_probe.py COMPILER INCLUDE_DIRS(;-separated) HEADER found|missing
"""

import os
import subprocess
import sys
import tempfile


def main():
    compiler, include_dirs, header, want = sys.argv[1:5]
    flags = [f"-I{d}" for d in include_dirs.split(";") if d]
    with tempfile.TemporaryDirectory() as folder:
        probe = os.path.join(folder, "probe.cpp")
        with open(probe, "w", encoding="utf-8") as f:
            f.write(f'#include "{header}"\n')
        run = subprocess.run([compiler, "-std=c++20", "-fsyntax-only", *flags, probe],
                             capture_output=True, text=True)
    missing = run.returncode != 0 and "No such file" in run.stderr and header in run.stderr
    if want == "found" and run.returncode == 0:
        return 0
    if want == "missing" and missing:
        return 0
    print(f"{header}: wanted {want}, got status {run.returncode}\n{run.stderr}")
    return 1


if __name__ == "__main__":
    sys.exit(main())

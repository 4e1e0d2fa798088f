"""The teacher's words file: the largest one read (words_bench, in the
process), and a file of 64 MiB refused by the program, its time and peak
memory."""

import json
import os
import subprocess
import tempfile

from roster_bench import timed


def measure_words(build):
    read = json.loads(subprocess.run([os.path.join(build, "words_bench")], capture_output=True, check=True).stdout)
    binary = os.path.join(build, "giudizio")
    cpu = ["taskset", "-c", "0"] if subprocess.run(["which", "taskset"], capture_output=True).returncode == 0 else []
    with tempfile.TemporaryDirectory(prefix="giudizio-words-bench-") as folder:
        path = os.path.join(folder, "parole.txt")
        with open(path, "wb") as f:
            line = b"[Epiteti]\n" + b"somarello\n" * 100
            for _ in range((64 << 20) // len(line)):
                f.write(line)
        pupil = ["--print", "--first-name", "Mario", "--surname", "Rossi", "--sex", "m", "--subject", "storia"]
        seconds, peak = timed(cpu + [binary, *pupil, "--words", path], 2)
    return {"read_ms": read["read_ms"], "bytes": read["bytes"], "refused_seconds": seconds, "refused_peak_kib": peak}


def words_rows(row, figures):
    row("words file of 21 lists x 1,000 entries (%.1f MB) read" % (figures["bytes"] / 1e6),
        "%.2f ms" % figures["read_ms"], "< 5 ms", figures["read_ms"] < 5)
    row("64 MiB words file refused, one core", "%.3f s" % figures["refused_seconds"], "< 1 s",
        figures["refused_seconds"] < 1)
    rss = figures["refused_peak_kib"] / 1024
    row("64 MiB words file refused: peak", "%.1f MiB" % rss, "< 96 MiB", rss < 96)

#!/usr/bin/env python3
"""Checks the Debian package that `make deb` built: its name, its metadata
(dpkg-deb --info), its files, their owner and modes (dpkg-deb --contents),
a stripped binary and a compressed manual, the copyright file with the
font's notice, lintian without errors, and that it installs and removes
cleanly in a scratch dpkg root (dpkg --root), where the installed program
runs.

Usage: check_deb.py PACKAGE_DIR [BUILD_DIR]

The real `dpkg -i` and `dpkg -r` would change the machine the tests run on;
a scratch root with its own dpkg database runs the same unpacking, the same
database entries and the same removal without touching the system.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

ICON_SIZES = [16, 32, 48, 64, 128, 256]
EXPECTED = sorted(
    [
        "usr/games/giudizio",
        "usr/share/man/man6/giudizio.6.gz",
        "usr/share/applications/giudizio.desktop",
        "usr/share/bash-completion/completions/giudizio",
        "usr/share/doc/giudizio/README.md",
        "usr/share/doc/giudizio/changelog.gz",
        "usr/share/doc/giudizio/copyright",
        "usr/share/doc/giudizio/docs/TERMINALS.md",
        "usr/share/doc/giudizio/docs/TESTING.md",
    ]
    + [f"usr/share/icons/hicolor/{n}x{n}/apps/giudizio.png" for n in ICON_SIZES]
)

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def run(*args, **kwargs):
    return subprocess.run(list(args), capture_output=True, text=True, **kwargs)


def project_version(build_dir):
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("CMAKE_PROJECT_VERSION:"):
                return line.split("=", 1)[1].strip()
    raise SystemExit("check_deb: no CMAKE_PROJECT_VERSION in CMakeCache.txt")


def check_metadata(deb, version, arch):
    info = run("dpkg-deb", "--info", deb)
    check(info.returncode == 0, f"dpkg-deb --info failed: {info.stderr}")
    fields = {}
    for line in run("dpkg-deb", "--field", deb).stdout.splitlines():
        if line and not line[0].isspace() and ":" in line:
            key, value = line.split(":", 1)
            fields[key] = value.strip()
    check(fields.get("Package") == "giudizio", f"Package: {fields.get('Package')}")
    check(fields.get("Version") == version, f"Version: {fields.get('Version')}, not {version}")
    check(fields.get("Architecture") == arch, f"Architecture: {fields.get('Architecture')}")
    check(fields.get("Section") == "games", f"Section: {fields.get('Section')}")
    check(fields.get("Priority") == "optional", f"Priority: {fields.get('Priority')}")
    check(re.fullmatch(r".+ <[^@\s]+@[^@\s]+>", fields.get("Maintainer", "")) is not None,
          f"Maintainer: {fields.get('Maintainer')}")
    # Each with a version: from the binary by dpkg-shlibdeps, the C library,
    # the terminal's; named by the package, those the program loads
    # when it needs them: SDL2 for the window, libzip and ISA-L for
    # spreadsheets, libspng for the picture.
    depends = fields.get("Depends", "")
    for library in ["libc6", "libstdc++6", "libncursesw6", "libsdl2-2.0-0", "libzip4",
                    "libisal2", "libspng0"]:
        check(re.search(rf"\b{re.escape(library)} \(>= [^)]+\)", depends), f"Depends lacks {library}: {depends}")
    # Every dependency is a package this machine has, as a real install needs.
    for name in re.findall(r"(?:^|, )([a-z0-9][a-z0-9+.-]+)", depends):
        status = run("dpkg-query", "-W", "-f=${Status}", name).stdout
        check("install ok installed" in status, f"dependency {name} is not installed here")
    description = run("dpkg-deb", "--field", deb, "Description").stdout
    check("humorous" in description, "no English description")
    check("umoristici" in description, "no Italian description")


def check_contents(deb):
    contents = run("dpkg-deb", "--contents", deb).stdout.splitlines()
    files = []
    for line in contents:
        mode, owner, _size, _date, _time, path = line.split(None, 5)
        path = path.removeprefix("./")
        check(owner == "root/root", f"{path} is owned by {owner}")
        if mode.startswith("d"):
            check(mode == "drwxr-xr-x", f"{path}: {mode}")
            check(path.startswith("usr/"), f"folder outside /usr: {path}")
        else:
            files.append(path)
            expected_mode = "-rwxr-xr-x" if path == "usr/games/giudizio" else "-rw-r--r--"
            check(mode == expected_mode, f"{path}: {mode}, not {expected_mode}")
    check(sorted(files) == EXPECTED, f"files {sorted(files)}, not {EXPECTED}")


def check_files(unpacked, version):
    binary = os.path.join(unpacked, "usr/games/giudizio")
    sections = run("readelf", "-S", "-W", binary).stdout
    check(".symtab" not in sections and ".debug_info" not in sections and ".comment" not in sections,
          "the binary is not stripped as Debian strips it")
    manual = os.path.join(unpacked, "usr/share/man/man6/giudizio.6.gz")
    shown = run("man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", manual,
                env=dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80", MANROFFSEQ=""))
    check(shown.returncode == 0 and shown.stderr == "", f"man --warnings: {shown.stderr}")
    check(f"giudizio {version}" in shown.stdout, "the manual does not show the version")
    with open(os.path.join(unpacked, "usr/share/doc/giudizio/copyright"), encoding="utf-8") as f:
        copyright_text = f.read()
    check(copyright_text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"),
          "the copyright file is not in the machine-readable format")
    check("Dmitry Bolkhovityanov" in copyright_text and "Permission is hereby granted" in copyright_text,
          "the copyright file lacks the font's notice")


def check_lintian(deb):
    lint = run("lintian", "--tag-display-limit", "0", deb)
    errors = [line for line in lint.stdout.splitlines() if line.startswith("E:")]
    check(not errors, "lintian errors:\n" + "\n".join(errors))
    warnings = [line for line in lint.stdout.splitlines() if line.startswith("W:")]
    if warnings:
        print("lintian warnings:\n" + "\n".join(warnings))


def check_install_and_remove(deb, version):
    root = tempfile.mkdtemp(prefix="giudizio-dpkg-")
    try:
        admin = os.path.join(root, "var/lib/dpkg")
        for folder in ["info", "updates", "triggers"]:
            os.makedirs(os.path.join(admin, folder))
        for name in ["status", "available"]:
            open(os.path.join(admin, name), "w").close()
        # The scratch database knows no other package: the dependencies are
        # checked against this machine's packages above.
        dpkg = ["dpkg", f"--root={root}", "--force-not-root", "--force-depends"]
        installed = run(*dpkg, "-i", deb)
        if not check(installed.returncode == 0, f"dpkg -i failed: {installed.stderr}"):
            return
        status = run("dpkg", f"--root={root}", "-s", "giudizio").stdout
        check("Status: install ok installed" in status, f"not installed: {status}")
        listed = sorted(p.lstrip("/") for p in run("dpkg", f"--root={root}", "-L", "giudizio").stdout.split()
                        if os.path.isfile(os.path.join(root, p.lstrip("/"))))
        check(listed == EXPECTED, f"dpkg -L lists {listed}")
        answer = run(os.path.join(root, "usr/games/giudizio"), "--version", cwd=root)
        check(answer.stdout == f"giudizio {version}\n", f"the installed program answers {answer.stdout!r}")
        removed = run(*dpkg, "-r", "giudizio")
        check(removed.returncode == 0, f"dpkg -r failed: {removed.stderr}")
        left = [os.path.relpath(os.path.join(d, f), root) for d, _, fs in os.walk(root) for f in fs
                if not os.path.relpath(d, root).startswith("var/lib/dpkg")]
        left += [os.path.relpath(d, root) for d, ds, fs in os.walk(root) if not ds and not fs
                 and not os.path.relpath(d, root).startswith("var")]
        check(not left, f"left after dpkg -r: {left}")
    finally:
        shutil.rmtree(root)


def main():
    if len(sys.argv) not in (2, 3):
        raise SystemExit(__doc__)
    package_dir = sys.argv[1]
    build_dir = sys.argv[2] if len(sys.argv) == 3 else os.path.dirname(os.path.abspath(package_dir))
    version = project_version(build_dir)
    arch = run("dpkg", "--print-architecture").stdout.strip()
    deb = os.path.join(package_dir, f"giudizio_{version}_{arch}.deb")
    if not os.path.isfile(deb):
        raise SystemExit(f"check_deb: {deb} is missing")
    check_metadata(deb, version, arch)
    check_contents(deb)
    unpacked = tempfile.mkdtemp(prefix="giudizio-deb-")
    try:
        subprocess.run(["dpkg-deb", "-x", deb, unpacked], check=True)
        check_files(unpacked, version)
    finally:
        shutil.rmtree(unpacked)
    check_lintian(deb)
    check_install_and_remove(deb, version)
    if failures:
        print("check_deb: " + deb + ":\n  " + "\n  ".join(failures), file=sys.stderr)
        return 1
    print(f"check_deb: {deb}: metadata, {len(EXPECTED)} files, lintian and dpkg install/remove are right")
    return 0


if __name__ == "__main__":
    sys.exit(main())

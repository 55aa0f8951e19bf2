#!/usr/bin/env python3
"""The real binary's command line and locale, one run a row: the language the locale picks
(played as plain text), --help in the language chosen, "--", and --help, --version and plain
mode writing to a full disk.

    command_line.py BINARY
"""
import os
import subprocess
import sys
import tempfile

FINNISH_TITLE = "Harkimus ja rintaliivit"
ENGLISH_TITLE = "Harkimus and the Bra"

# (environment, arguments, status, what standard output holds, lines on standard error)
CASES = [
    # The locale picks the game's language; the end of input ends the game after its title.
    ({}, ["--plain"], 0, FINNISH_TITLE, 0),
    ({"LANG": "en_US.UTF-8"}, ["--plain"], 0, ENGLISH_TITLE, 0),
    ({"LC_ALL": "en_GB.UTF-8"}, ["--plain"], 0, ENGLISH_TITLE, 0),
    ({"LC_MESSAGES": "en_US.UTF-8", "LANG": "fi_FI.UTF-8"}, ["--plain"], 0, ENGLISH_TITLE, 0),
    ({"LANG": "fi_FI.UTF-8", "LANGUAGE": "en:fi"}, ["--plain"], 0, ENGLISH_TITLE, 0),
    ({"LANG": "C.UTF-8", "LANGUAGE": "sv:en"}, ["--plain"], 0, ENGLISH_TITLE, 0),
    # LANGUAGE is passed over under the C locale, as gettext programs pass it over.
    ({"LANGUAGE": "en"}, ["--plain"], 0, FINNISH_TITLE, 0),
    ({"LC_ALL": "C", "LANGUAGE": "en"}, ["--help"], 0, "Käyttö: harkimus [VALITSIN]", 0),
    ({"LC_ALL": "C", "LANG": "en_US.UTF-8"}, ["--plain"], 0, FINNISH_TITLE, 0),
    ({"LANG": "POSIX"}, ["--plain"], 0, FINNISH_TITLE, 0),
    ({"LANG": "sv_SE.UTF-8"}, ["--plain"], 0, FINNISH_TITLE, 0),
    ({"LANG": "en_US.UTF-8", "LANGUAGE": "en"}, ["--plain", "--lang", "fi"], 0, FINNISH_TITLE, 0),
    ({"LANG": "fi_FI.UTF-8"}, ["--plain", "--lang=en"], 0, ENGLISH_TITLE, 0),
    # Not a terminal: plain text without asking, in the locale's language too.
    ({"LANG": "en_US.UTF-8", "TERM": "xterm"}, [], 0, ENGLISH_TITLE, 0),
    # "--" ends the options; nothing may follow it.
    ({}, ["--plain", "--"], 0, FINNISH_TITLE, 0),
    ({}, ["--", "--plain"], 2, "", 1),
    # --help in the language chosen.
    ({}, ["--help"], 0, "Käyttö: harkimus [VALITSIN]", 0),
    ({"LC_ALL": "fi_FI.UTF-8"}, ["--help"], 0, "Käyttö: harkimus [VALITSIN]", 0),
    ({"LANG": "en_US.UTF-8"}, ["--help"], 0, "Usage: harkimus [OPTION]", 0),
    ({"LANG": "en_US.UTF-8"}, ["--lang", "fi", "--help"], 0, "Käyttö: harkimus [VALITSIN]", 0),
    ({"LANG": "fi_FI.UTF-8"}, ["-h", "--lang", "en"], 0, "2 for an option\nnot understood", 0),
    # In the locale's character set.
    ({"LC_ALL": "fi_FI.ISO-8859-1", "LANGUAGE": "fi"}, ["--help"], 0, "Käyttö".encode("latin-1"), 0),
    # The new options parse; a bad value is an option not understood.
    ({}, ["--plain", "--idle-timeout", "15m", "--wait-at-end"], 0, FINNISH_TITLE, 0),
    ({}, ["--idle-timeout", "15 minutes"], 2, "", 1),
    ({"LANG": "en_US.UTF-8"}, ["--idle-timeout=25h"], 2, "", 1),
]


def run(binary, env, arguments, stdout=subprocess.PIPE):
    environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin")}
    environment.update(env)
    return subprocess.run([binary, *arguments], env=environment, stdin=subprocess.DEVNULL,
                          stdout=stdout, stderr=subprocess.PIPE, timeout=60)


def main(binary):
    failures = []
    for env, arguments, status, holds, error_lines in CASES:
        what = f"{' '.join(f'{k}={v}' for k, v in env.items())} harkimus {' '.join(arguments)}"
        r = run(binary, env, arguments)
        want = holds if isinstance(holds, bytes) else holds.encode()
        if r.returncode != status:
            failures.append(f"{what}: status {r.returncode}, not {status}")
        if want not in r.stdout:
            failures.append(f"{what}: the output lacks {want!r}: {r.stdout[:300]!r}")
        if r.stderr.count(b"\n") != error_lines:
            failures.append(f"{what}: standard error reads {r.stderr!r}")
    # A full disk, for --help, --version and plain mode alike: one line on standard error in the
    # game's language, status 1. The C library's reason is in that language too where the
    # system has its locale (built here with localedef, and found through LOCPATH), else the C
    # locale's English.
    runs = len(CASES)
    with tempfile.TemporaryDirectory() as locales:
        finnish_locale = subprocess.run(
            ["localedef", "-i", "fi_FI", "-f", "UTF-8", os.path.join(locales, "fi_FI.UTF-8")],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
        if not finnish_locale:
            print("note: localedef could not build fi_FI.UTF-8; the reason in Finnish is not tried")
        full_disk = [
            ({}, "vakiotulosteeseen ei voi kirjoittaa: No space left on device"),
            ({"LANG": "en_US.UTF-8"}, "cannot write to standard output: No space left on device"),
            ({"LANG": "fi_FI.UTF-8", "LOCPATH": "/nonexistent"},
             "vakiotulosteeseen ei voi kirjoittaa: No space left on device"),
        ]
        if finnish_locale:
            full_disk += [
                ({"LOCPATH": locales},
                 "vakiotulosteeseen ei voi kirjoittaa: Laitteella ei ole tilaa jäljellä"),
                ({"LC_ALL": "fi_FI.ISO-8859-1", "LOCPATH": locales},
                 "vakiotulosteeseen ei voi kirjoittaa: Laitteella ei ole tilaa jäljellä"),
                ({"LOCPATH": locales, "LANG": "fi_FI.UTF-8"}, None),  # --lang en below
            ]
        for option in ("--help", "--version", "--plain"):
            for env, line in full_disk:
                arguments = [option] if line else [option, "--lang", "en"]
                line = line or "cannot write to standard output: No space left on device"
                with open("/dev/full", "wb") as full:
                    r = run(binary, env, arguments, stdout=full)
                runs += 1
                what = f"{env} harkimus {' '.join(arguments)} >/dev/full"
                if r.returncode != 1:
                    failures.append(f"{what}: status {r.returncode}, not 1")
                charset = "latin-1" if "ISO-8859-1" in env.get("LC_ALL", "") else "utf-8"
                if r.stderr != f"harkimus: {line}\n".encode(charset):
                    failures.append(f"{what}: standard error reads {r.stderr!r}")
    for failure in failures:
        print("FAIL", failure)
    print(f"{runs} runs, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

#!/usr/bin/env python3
"""Fails when a front end reaches another's folder through any chain of includes.

The front ends (terminal, plain, web) may include the portable core (console, engine, story),
the POSIX parts they share (posix; not web, which has no POSIX) and their own folder: every
file that a source or header of theirs includes, directly or through other headers of the
project wherever they live, must be in one of those folders. So a header of a shared folder
that includes terminal/ fails for plain and web alike, and the web may not include the native
start-up (app/), which holds the terminal's options.

    front_ends_apart.py SRC_DIR
    front_ends_apart.py --self-test    the rule on a small tree of its own
"""
import re
import sys
from pathlib import Path

CORE = {"console", "engine", "story"}
ALLOWED = {
    "terminal": CORE | {"posix", "terminal"},
    "plain": CORE | {"posix", "plain"},
    "web": CORE | {"web"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def includes(src: Path, path: Path):
    """The project's files that `path` includes: "folder/file.hpp", relative to src/."""
    for name in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
        target = src / name
        if target.is_file():
            yield target


def violations(src: Path, front_end: str):
    """(chain, file) for every file reached from the front end's sources outside its folders."""
    allowed = ALLOWED[front_end]
    found = []
    for start in sorted((src / front_end).rglob("*")):
        if start.suffix not in (".hpp", ".cpp", ".h", ".cc"):
            continue
        seen = {start}
        todo = [(start, [start])]
        while todo:
            path, chain = todo.pop()
            for target in includes(src, path):
                if target in seen:
                    continue
                seen.add(target)
                folder = target.relative_to(src).parts[0]
                if folder not in allowed:
                    found.append(chain + [target])
                else:
                    todo.append((target, chain + [target]))
    return found


def self_test():
    """The rule on a small tree: a chain through a shared header is caught, a clean tree not."""
    import tempfile

    with tempfile.TemporaryDirectory() as tmp:
        src = Path(tmp)
        files = {
            "web/main.cpp": '#include "story/words.hpp"\n#include "web/page.hpp"\n',
            "web/page.hpp": '#include "console/screen.hpp"\n',
            "story/words.hpp": '#include "engine/state.hpp"\n',
            "engine/state.hpp": '#include "console/screen.hpp"\n',
            "console/screen.hpp": "",
            "terminal/colours.hpp": '#include "posix/charset.hpp"\n',
            "posix/charset.hpp": "",
            "plain/plain.cpp": '#include "posix/charset.hpp"\n#include "story/words.hpp"\n',
        }
        for name, text in files.items():
            (src / name).parent.mkdir(parents=True, exist_ok=True)
            (src / name).write_text(text)
        clean = all(not violations(src, f) for f in ALLOWED)
        # Three levels down, the web reaches the terminal, and with it posix.
        (src / "engine/state.hpp").write_text('#include "terminal/colours.hpp"\n')
        caught = [[str(p.relative_to(src)) for p in chain] for chain in violations(src, "web")]
        want = [["web/main.cpp", "story/words.hpp", "engine/state.hpp", "terminal/colours.hpp"]]
        plain_caught = violations(src, "plain")
        if not clean or caught != want or not plain_caught:
            print("self-test failed:", clean, caught, plain_caught)
            return 1
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    src = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parents[2] / "src"
    bad = []
    for front_end in ALLOWED:
        if not (src / front_end).is_dir():
            bad.append(f"{front_end}: no folder {src / front_end}")
        for chain in violations(src, front_end):
            bad.append(" -> ".join(str(p.relative_to(src)) for p in chain))
    if bad:
        print("a front end includes what is not its own:", *bad, sep="\n  ")
        return 1
    print("the front ends include only the core, posix (not the web) and their own folder")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""The install as a distribution's build makes it: a tree of its own configured with relative
directories given on the command line (as Arch's and Fedora's tools pass them), built, and
installed into a DESTDIR under the umask 002 of Ubuntu's and Fedora's users. Everything must
land under the prefix with 0755 directories and 0644 or 0755 files, and the desktop entry and AppStream file must name a game and an icon that
are installed: the icon's PNG files decode to the drawing at the size their folder names.

    install_test.py SOURCE_DIR WORK_DIR CMAKE GENERATOR CXX_COMPILER
"""
import os
import re
import shutil
import stat
import struct
import subprocess
import sys
import zlib

PREFIX = "/usr"
DIRS = {"BINDIR": "bin", "DATADIR": "share", "MANDIR": "share/man", "DOCDIR": "share/doc/harkimus"}
APP_ID = "org.example.harkimus"
SIZES = (48, 64, 128, 256, 512)
COLOURS = {".": (0x00, 0x00, 0x00), "B": (0x00, 0x00, 0xAA), "G": (0x55, 0xFF, 0x55)}

failures = []


def check(holds, what):
    if not holds:
        failures.append(what)


def run(*command, **kwargs):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, timeout=240, **kwargs)


def png_pixels(data):
    """(width, height, rows of RGB) of an 8-bit palette or RGB PNG, its CRCs checked."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    at, chunks = 8, {}
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise ValueError(f"bad CRC in {kind!r}")
        chunks[kind] = chunks.get(kind, b"") + body
        at += 12 + length
    width, height, depth, colour_type = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    if depth != 8 or colour_type not in (2, 3):
        raise ValueError(f"depth {depth}, colour type {colour_type}")
    channels = 1 if colour_type == 3 else 3
    raw = zlib.decompress(chunks[b"IDAT"])
    stride = width * channels
    if len(raw) != height * (stride + 1):
        raise ValueError(f"{len(raw)} bytes of image data for {width}x{height}")
    rows, above = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up, corner = above[x], above[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                best = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - corner), 2, corner))
                line[x] = (line[x] + best[2]) & 0xFF
            elif kind != 0:
                raise ValueError(f"filter {kind}")
        above = line
        if colour_type == 3:
            palette = chunks[b"PLTE"]
            rows.append([tuple(palette[3 * i:3 * i + 3]) for i in line])
        else:
            rows.append([tuple(line[i:i + 3]) for i in range(0, stride, 3)])
    return width, height, rows


def main(source, work, cmake, generator, compiler):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    build, dest = os.path.join(work, "build"), os.path.join(work, "dest")
    os.umask(0o002)
    # Started in WORK, where a relative directory made absolute would point.
    run(cmake, "-S", source, "-B", build, "-G", generator, f"-DCMAKE_CXX_COMPILER={compiler}",
        "-DCMAKE_BUILD_TYPE=None", "-DHARKIMUS_TESTS=OFF", f"-DCMAKE_INSTALL_PREFIX={PREFIX}",
        *(f"-DCMAKE_INSTALL_{name}={value}" for name, value in DIRS.items()), cwd=work)
    run(cmake, "--build", build, "-j", "2", "--target", "harkimus", "harkimus_icons")
    run(cmake, "--install", build, env={**os.environ, "DESTDIR": dest})

    root = dest + PREFIX
    for top, folders, files in os.walk(dest):
        for name in folders + files:
            path = os.path.join(top, name)
            mode = stat.S_IMODE(os.lstat(path).st_mode)
            where = os.path.relpath(path, dest)
            if where != PREFIX[1:] and not where.startswith(PREFIX[1:] + "/"):
                failures.append(f"/{where} is outside the prefix {PREFIX}")
                continue
            if os.path.isdir(path):
                check(mode == 0o755, f"/{where}: a directory of mode {mode:04o}, not 0755")
            else:
                want = 0o755 if os.access(path, os.X_OK) else 0o644
                check(mode == want, f"/{where}: a file of mode {mode:04o}, not {want:04o}")

    game = f"{PREFIX}/{DIRS['BINDIR']}/harkimus"
    check(os.access(dest + game, os.X_OK), f"no game at {game}")
    check(os.path.isfile(f"{root}/{DIRS['MANDIR']}/man6/harkimus.6.gz"), "no manual page")
    docs = sorted(os.listdir(f"{root}/{DIRS['DOCDIR']}"))
    check("README.md" not in docs, f"the developers' README is among the docs: {docs}")

    desktop_file = f"{root}/share/applications/{APP_ID}.desktop"
    with open(desktop_file, encoding="utf-8") as f:
        desktop = f.read()
    icon = re.search(r"^Icon=(.*)$", desktop, re.M).group(1)
    commands = re.findall(r"^(?:Exec|TryExec)=(\S+)", desktop, re.M)
    check(len(commands) == 4, f"the desktop entry has {len(commands)} commands, not 4: {commands}")
    for command in commands:
        check(command == game, f"the desktop entry runs {command}, not the installed {game}")
    check(re.search(r"^Name\[fi\]=Pelaa suomeksi$", desktop, re.M) and
          re.search(r"--lang fi --wait-at-end$", desktop, re.M),
          "the desktop entry has no action in Finnish")
    with open(f"{root}/share/metainfo/{APP_ID}.metainfo.xml", encoding="utf-8") as f:
        metainfo = f.read()
    check(f'<icon type="stock">{icon}</icon>' in metainfo, f"AppStream names another icon than {icon}")
    check(f">{APP_ID}.desktop</launchable>" in metainfo, "AppStream names another desktop entry")
    check('<p xml:lang="fi">' in metainfo, "AppStream has no description in Finnish")

    with open(os.path.join(source, "packaging", "icon.txt"), encoding="utf-8") as f:
        drawing = [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]
    for size in SIZES:
        file = f"{root}/share/icons/hicolor/{size}x{size}/apps/{icon}.png"
        try:
            with open(file, "rb") as f:
                width, height, rows = png_pixels(f.read())
        except (OSError, ValueError, zlib.error) as error:
            failures.append(f"{file}: {error}")
            continue
        check((width, height) == (size, size), f"{file} is {width}x{height}")
        cells = len(drawing)
        wrong = sum(rows[y][x] != COLOURS[drawing[y * cells // size][x * cells // size]]
                    for y in range(min(height, size)) for x in range(min(width, size)))
        check(wrong == 0, f"{file}: {wrong} pixels are not the drawing's")

    for failure in failures:
        print("FAIL", failure)
    print(f"install_test: {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:6]))

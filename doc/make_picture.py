#!/usr/bin/env python3
"""Makes the README's picture from a real run: the game in a private 80x25 tmux server, played
to the first command prompt, its screen captured with colours and drawn as an SVG in the exact
colours of the VGA palette, cell for cell, with the text cursor where the game left it.

    doc/make_picture.py [BINARY [OUT.svg]]   (defaults: build/harkimus, doc/picture.svg)

Needs tmux. The picture is the same on every run of the same game, so it only changes in git
when the game's screen does.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from html import escape

ROWS, COLUMNS = 25, 80
CELL_W, CELL_H = 9, 16  # the VGA text mode's character cell, in pixels


def core_palette():
    """The VGA palette in text-mode order, from the game's own table (src/console/palette.hpp)."""
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../src/console/palette.hpp")
    with open(header, encoding="utf-8") as f:
        table = re.search(r"kVgaPalette = \{\{(.*?)\}\};", f.read(), re.S).group(1)
    entries = re.findall(r"\{(0x[0-9A-Fa-f]{2}), (0x[0-9A-Fa-f]{2}), (0x[0-9A-Fa-f]{2})\}", table)
    assert len(entries) == 16, f"{header}: {len(entries)} colours, not 16"
    return [tuple(int(v, 16) for v in entry) for entry in entries]


VGA = core_palette()
# ANSI colour numbers run red, green, yellow, blue; text-mode ones blue, green, cyan, red.
ANSI_TO_VGA = [0, 4, 2, 6, 1, 5, 3, 7]


def xterm_256(n):
    """The RGB value of entry n of xterm's 256-colour palette (16 and up)."""
    if n < 232:
        n -= 16
        level = [0, 95, 135, 175, 215, 255]
        return (level[n // 36], level[n // 6 % 6], level[n % 6])
    grey = 8 + 10 * (n - 232)
    return (grey, grey, grey)


def nearest_vga(rgb):
    return min(range(16), key=lambda i: sum((a - b) ** 2 for a, b in zip(VGA[i], rgb)))


def indexed(n):
    """A colour of the 256-colour palette as a VGA colour."""
    if n < 16:
        return ANSI_TO_VGA[n % 8] + (8 if n >= 8 else 0)
    return nearest_vga(xterm_256(n))


SGR = re.compile(r"\x1b\[([0-9;:]*)m")


class Pen:
    def __init__(self):
        self.reset()

    def reset(self):
        self.fg, self.bg, self.reverse = 7, 0, False

    def apply(self, params):
        codes = [int(p) if p else 0 for p in re.split("[;:]", params)] if params else [0]
        i = 0
        while i < len(codes):
            c = codes[i]
            if c == 0:
                self.reset()
            elif c == 7:
                self.reverse = True
            elif c == 27:
                self.reverse = False
            elif 30 <= c <= 37:
                self.fg = ANSI_TO_VGA[c - 30]
            elif 90 <= c <= 97:
                self.fg = ANSI_TO_VGA[c - 90] + 8
            elif c == 39:
                self.fg = 7
            elif 40 <= c <= 47:
                self.bg = ANSI_TO_VGA[c - 40]
            elif 100 <= c <= 107:
                self.bg = ANSI_TO_VGA[c - 100] + 8
            elif c == 49:
                self.bg = 0
            elif c in (38, 48) and i + 1 < len(codes):
                if codes[i + 1] == 5 and i + 2 < len(codes):
                    colour, i = indexed(codes[i + 2]), i + 2
                elif codes[i + 1] == 2 and i + 4 < len(codes):
                    colour, i = nearest_vga(codes[i + 2:i + 5]), i + 4
                else:
                    break
                if c == 38:
                    self.fg = colour
                else:
                    self.bg = colour
            i += 1

    def colours(self):
        return (self.bg, self.fg) if self.reverse else (self.fg, self.bg)


def parse(captured):
    """The cells of a capture-pane -e: rows of (character, foreground, background)."""
    pen = Pen()
    rows = []
    for line in captured.split("\n")[:ROWS]:
        cells, at = [], 0
        for m in SGR.finditer(line):
            cells += [(ch,) + pen.colours() for ch in line[at:m.start()]]
            pen.apply(m.group(1))
            at = m.end()
        cells += [(ch,) + pen.colours() for ch in line[at:]]
        cells = cells[:COLUMNS]
        cells += [(" ", 7, 0)] * (COLUMNS - len(cells))
        rows.append(cells)
    rows += [[(" ", 7, 0)] * COLUMNS for _ in range(ROWS - len(rows))]
    return rows


def hex_colour(i):
    return "#%02x%02x%02x" % VGA[i]


def svg(rows, cursor):
    width, height = COLUMNS * CELL_W, ROWS * CELL_H
    out = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}" font-family="\'DejaVu Sans Mono\', Menlo, Consolas, '
        f'monospace" font-size="14">',
        f'<rect width="{width}" height="{height}" fill="{hex_colour(0)}"/>',
    ]
    for r, cells in enumerate(rows):
        y = r * CELL_H
        # Backgrounds other than black, a rectangle a run.
        c = 0
        while c < COLUMNS:
            bg = cells[c][2]
            end = c
            while end < COLUMNS and cells[end][2] == bg:
                end += 1
            if bg != 0:
                out.append(f'<rect x="{c * CELL_W}" y="{y}" width="{(end - c) * CELL_W}" '
                           f'height="{CELL_H}" fill="{hex_colour(bg)}"/>')
            c = end
        # Text, a run of one foreground from its first glyph to its last, stretched to its cells.
        c = 0
        while c < COLUMNS:
            fg = cells[c][1]
            end = c
            while end < COLUMNS and cells[end][1] == fg:
                end += 1
            text = "".join(cell[0] for cell in cells[c:end])
            lead = len(text) - len(text.lstrip(" "))
            text = text.strip(" ")
            if text:
                x = (c + lead) * CELL_W
                out.append(f'<text x="{x}" y="{y + 12}" fill="{hex_colour(fg)}" '
                           f'textLength="{len(text) * CELL_W}" lengthAdjust="spacingAndGlyphs" '
                           f'xml:space="preserve">{escape(text)}</text>')
            c = end
    if cursor:
        # The text mode's cursor: the cell's two bottom scan lines, in the cell's foreground.
        row, column = cursor
        fg = rows[row][column][1]
        out.append(f'<rect x="{column * CELL_W}" y="{row * CELL_H + 13}" width="{CELL_W}" '
                   f'height="2" fill="{hex_colour(fg)}"/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


class Tmux:
    def __init__(self, folder):
        self.base = ["tmux", "-u", "-S", os.path.join(folder, "socket"), "-f", os.devnull]

    def __call__(self, *args):
        return subprocess.run(self.base + list(args), check=True, capture_output=True,
                              text=True).stdout

    def screen(self):
        return self("capture-pane", "-p", "-N")

    def wait_until(self, condition, what, timeout=30):
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                sys.exit(f"timed out waiting for {what}; the screen:\n{self.screen()}")
            time.sleep(0.05)

    def wait_for(self, text):
        self.wait_until(lambda: text in self.screen(), repr(text))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    binary = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                             os.path.join(here, "..", "build", "harkimus"))
    target = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "picture.svg")
    if not shutil.which("tmux"):
        sys.exit("tmux is needed")
    folder = tempfile.mkdtemp(prefix="harkimus-picture.")
    tmux = Tmux(folder)
    try:
        env = ["env", "LC_ALL=C.UTF-8", "COLORTERM="]
        tmux("new-session", "-d", "-x", str(COLUMNS), "-y", str(ROWS),
             " ".join(env + [binary, "--colors", "16"]) + "; sleep 100000")
        tmux("set", "-g", "status", "off")
        # A key in each of the title's three pauses cuts them short; the first two end the
        # title's and the credits' key waits, the third (Backspace) erases nothing at the prompt.
        for key, shown in (("Space", "VIRPAKKOSTUDIOTEHDAS"), ("Space", "1998"),
                           ("BSpace", "PRESENTS")):
            tmux.wait_for(shown)
            tmux("send-keys", key)
        tmux.wait_for("COMMAND [A,X]? ")
        # The cursor is shown once the game waits at the prompt: nothing moves after that.
        tmux.wait_until(lambda: tmux("display", "-p", "#{cursor_flag}").strip() == "1",
                        "the cursor at the prompt")
        captured = tmux("capture-pane", "-p", "-e", "-N")
        x, y = tmux("display", "-p", "#{cursor_x} #{cursor_y}").split()
        cursor = (int(y), int(x))
    finally:
        subprocess.run(tmux.base + ["kill-server"], capture_output=True)
        shutil.rmtree(folder, ignore_errors=True)
    with open(target, "w", encoding="utf-8") as f:
        f.write(svg(parse(captured), cursor))
    print(f"{target} written")


if __name__ == "__main__":
    main()

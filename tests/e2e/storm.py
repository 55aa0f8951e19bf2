#!/usr/bin/env python3
"""Bad and heavy terminal input for stress.sh: writes one file per kind of input into a folder.

    storm.py SEED FOLDER

random.bin     random bytes
fragments.bin  escape sequences cut short, garbled, overlong or unknown, among known keys
utf8.bin       broken UTF-8 (stray continuations, cut sequences, overlong forms, surrogates)
               among valid characters in and out of code page 437
paste_line.txt one line of 100,000 printable characters and its CR, for a bracketed paste
paste_lines.txt 100,000 characters of lines ended by CR, for a bracketed paste

None of it may end the game or move it on, so that the game is known to be at the same prompt
afterwards: no Ctrl-\\ (the break key), and nothing that the game takes for Enter (CR, the
keypad's Enter ESC O M, U+266A, whose code page 437 byte is 13, and LF, which is Enter inside
the bracketed pastes that the storm's own start markers open), and no kitty key report. Pasted lines start with
"#" and have no capital letters, so that no line of them is a command.
"""
import random
import re
import sys

PASTE_SIZE = 100_000

# Bytes sequences that would be Enter or the break key: CR, LF (Enter in a paste), Ctrl-\, SS3 M
# with any parameters or intermediates, the UTF-8 form of the code page 437 glyph of 13, and
# every kitty key report (CSI code;modifiers u), which the decoder reads whether or not the
# protocol was turned on: among them are Enter (13, 57414) and the break (Ctrl+\ as 92;5,
# Ctrl+Alt+\ as 92;23, Ctrl+4, Ctrl+Pause), which a random storm does come to write.
FORBIDDEN = re.compile(rb"[\r\n\x1c]|\x1bO[\x20-\x3f]*M|\xe2\x99\xaa|\x1b\[[0-9;:]*u")


def cleaned(data: bytes) -> bytes:
    # Removing one sequence can join its neighbours into another; repeat until none is left.
    while True:
        out = FORBIDDEN.sub(b"", data)
        if out == data:
            return out
        data = out


def random_bytes(rng: random.Random, size: int) -> bytes:
    return cleaned(rng.randbytes(size))


KNOWN_KEYS = [b"\x1b[A", b"\x1b[D", b"\x1b[1;5C", b"\x1bOB", b"\x1b[3~", b"\x1b[15~",
              b"\x1b[[A", b"\x1bOP", b"\x1b[Z", b"\x1b[H", b"\x1bOF", b"\x7f", b"\x08", b"\t",
              b"\x03", b"\x1a", b"\x00", b"\x1b", b"\x1b\x1b", b"\x1bx", b"\x1b[200~",
              b"\x1b[201~"]


def fragment(rng: random.Random) -> bytes:
    kind = rng.randrange(10)
    params = bytes(rng.choice(b"0123456789;:") for _ in range(rng.randrange(8)))
    if kind == 0:  # cut short
        return rng.choice([b"\x1b", b"\x1b[", b"\x1bO", b"\x1b[1;", b"\x1b[[", b"\x1b[20"]) + params
    if kind == 1:  # a complete CSI sequence, mostly unknown
        return b"\x1b[" + params + bytes([rng.randrange(0x40, 0x7f)])
    if kind == 2:  # SS3 with anything after it
        return b"\x1bO" + params + bytes([rng.randrange(0x20, 0x7f)])
    if kind == 3:  # longer than any key, beyond what the decoder keeps
        return b"\x1b[" + b"1;" * rng.randrange(20, 200) + b"A"
    if kind == 4:  # private markers and intermediate bytes
        marker = bytes([rng.choice(b"<=>?")])
        return b"\x1b[" + marker + params + b" " + bytes([rng.randrange(0x40, 0x7f)])
    if kind == 5:  # an old-style mouse report, whole or cut
        return b"\x1b[M" + rng.randbytes(rng.randrange(4))
    if kind == 6:  # a sequence broken by a control byte or by UTF-8
        return b"\x1b[" + params + bytes([rng.choice([0x07, 0x08, 0x0a, 0x1b, 0x7f, 0xc3, 0xe2])])
    if kind == 7:  # OSC, DCS and APC strings, which no key sends
        start = rng.choice([b"\x1b]", b"\x1bP", b"\x1b_"])
        return start + rng.randbytes(rng.randrange(12)) + b"\x07"
    if kind == 8:  # Alt with anything
        return b"\x1b" + bytes([rng.randrange(256)])
    return rng.choice(KNOWN_KEYS)


def fragments(rng: random.Random, size: int) -> bytes:
    out = bytearray()
    while len(out) < size:
        out += fragment(rng)
        if rng.randrange(4) == 0:
            out += rng.randbytes(rng.randrange(1, 6))
    return cleaned(bytes(out))


VALID = ["ä", "ö", "Å", "£", "é", "ß", "░", "─", "€", "𝄞", "中", "🙂", "\u0301", "\ufeff"]


def utf8_piece(rng: random.Random) -> bytes:
    kind = rng.randrange(9)
    if kind == 0:  # stray continuation bytes
        return bytes(rng.randrange(0x80, 0xc0) for _ in range(rng.randrange(1, 4)))
    if kind == 1:  # a lead byte cut short by ASCII or by another lead
        full = rng.choice(VALID).encode()
        cut = full[: rng.randrange(1, len(full))]
        return cut + rng.choice([b"a", b"\xc3", b"\x1b", b" "])
    if kind == 2:  # overlong forms
        return rng.choice(
            [b"\xc0\xaf", b"\xc1\xbf", b"\xe0\x80\xaf", b"\xf0\x80\x80\xaf", b"\xc0\x8d"])
    if kind == 3:  # surrogates and values past U+10FFFF
        return rng.choice(
            [b"\xed\xa0\x80", b"\xed\xbf\xbf", b"\xf4\x90\x80\x80", b"\xf7\xbf\xbf\xbf"])
    if kind == 4:  # bytes that never start a character
        return bytes([rng.choice([0xf8, 0xfc, 0xfe, 0xff])]) + rng.randbytes(rng.randrange(5))
    if kind == 5:  # Alt with UTF-8, whole or broken
        return b"\x1b" + rng.choice(VALID).encode()[: rng.randrange(1, 4)]
    return rng.choice(VALID).encode()


def utf8(rng: random.Random, size: int) -> bytes:
    out = bytearray()
    while len(out) < size:
        out += utf8_piece(rng)
    return cleaned(bytes(out))


# Printable text without capitals; tabs and line feeds are text too.
PASTE_ALPHABET = "abcdefghijklmnopqrstuvwxyz0123456789 ,.;:'\"!?#%&()[]{}<>/=+-_*~$@|\\^`äöå\t\n"


def paste_line(rng: random.Random) -> bytes:
    # Without blanks, so that the echoed line can be counted from the screen, whose rows lose
    # their trailing blanks.
    alphabet = PASTE_ALPHABET.replace(" ", "").replace("\n", "")
    return ("".join(rng.choice(alphabet) for _ in range(PASTE_SIZE)) + "\r").encode()


def paste_lines(rng: random.Random) -> bytes:
    lines, size = [], 0
    while size < PASTE_SIZE:
        line = "#" + "".join(rng.choice(PASTE_ALPHABET) for _ in range(rng.randrange(0, 600)))
        lines.append(line)
        size += len(line) + 1
    return ("\r".join(lines) + "\r").encode()


# Ends every file of raw input: whatever the file left half read (an escape sequence, a UTF-8
# character, a paste) is settled by the ESC and the paste's end marker, so that nothing of one
# file joins the next into a key.
SETTLE = b"\x1b[201~"


def main() -> None:
    seed, folder = int(sys.argv[1]), sys.argv[2]
    rng = random.Random(seed)
    files = {
        "random.bin": random_bytes(rng, 256 * 1024) + SETTLE,
        "fragments.bin": fragments(rng, 64 * 1024) + SETTLE,
        "utf8.bin": utf8(rng, 64 * 1024) + SETTLE,
        "paste_line.txt": paste_line(rng),
        "paste_lines.txt": paste_lines(rng),
    }
    for name, data in files.items():
        with open(f"{folder}/{name}", "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()

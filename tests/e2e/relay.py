#!/usr/bin/env python3
"""A terminal in between, for the end-to-end tests: runs a command on a pty of its own and relays
between it and the terminal it was started on (a tmux pane), as another kind of terminal would
be. With --charset the command's terminal speaks that charset: its output is read in it and
shown as UTF-8, what is typed (UTF-8) is sent in it, and any byte that terminal would take for a
C1 control is counted. With --drop-scroll SU and SD (CSI n S, CSI n T) are dropped unseen, as
the Linux console ignores them. With --log every byte the command wrote goes to a file too.
Window sizes are passed on, and the command's exit status is the relay's.

    relay.py [--charset NAME] [--drop-scroll] [--log FILE] [--report FILE] -- COMMAND...
"""

import argparse
import codecs
import fcntl
import os
import pty
import re
import select
import signal
import struct
import sys
import termios
import tty

SCROLL = re.compile(rb"\x1b\[[0-9]*[ST]")
# An escape sequence that may still be cut off at the end of a read.
UNFINISHED = re.compile(rb"\x1b(\[[0-9;?]*)?$")


def copy_size(from_fd, to_fd):
    try:
        size = fcntl.ioctl(from_fd, termios.TIOCGWINSZ, struct.pack("HHHH", 0, 0, 0, 0))
        fcntl.ioctl(to_fd, termios.TIOCSWINSZ, size)
    except OSError:
        pass


def write_all(fd, data):
    while data:
        data = data[os.write(fd, data):]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--charset")
    parser.add_argument("--drop-scroll", action="store_true")
    parser.add_argument("--log")
    parser.add_argument("--report")
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()

    master, slave = pty.openpty()
    stdin_tty = os.isatty(0)
    if stdin_tty:
        copy_size(0, master)
    else:
        fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    pid = os.fork()
    if pid == 0:
        os.setsid()
        fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
        for fd in (0, 1, 2):
            os.dup2(slave, fd)
        os.close(master)
        os.close(slave)
        os.execvp(args.command[0], args.command)
    os.close(slave)

    saved = termios.tcgetattr(0) if stdin_tty else None
    if stdin_tty:
        tty.setraw(0)
        signal.signal(signal.SIGWINCH, lambda *_: copy_size(0, master))

    log = open(args.log, "wb") if args.log else None
    typed = codecs.getincrementaldecoder("utf-8")(errors="replace")
    shown = codecs.getincrementaldecoder(args.charset)(errors="replace") if args.charset else None
    c1_bytes = dropped = 0
    held = b""
    inputs = [0, master]
    try:
        while True:
            try:
                ready, _, _ = select.select(inputs, [], [])
            except InterruptedError:
                continue
            if 0 in ready:
                data = os.read(0, 4096)
                if not data:
                    inputs.remove(0)
                elif args.charset:
                    write_all(master, typed.decode(data).encode(args.charset, errors="replace"))
                else:
                    write_all(master, data)
            if master in ready:
                try:
                    data = os.read(master, 65536)
                except OSError:
                    data = b""
                if not data:
                    break
                if log:
                    log.write(data)
                    log.flush()
                data = held + data
                cut = UNFINISHED.search(data)
                held, data = (data[cut.start():], data[:cut.start()]) if cut else (b"", data)
                if args.drop_scroll:
                    data, n = SCROLL.subn(b"", data)
                    dropped += n
                if shown:
                    c1_bytes += sum(1 for b in data if 0x80 <= b < 0xA0)
                    data = shown.decode(data).encode("utf-8")
                write_all(1, data)
    finally:
        if saved is not None:
            termios.tcsetattr(0, termios.TCSADRAIN, saved)
    _, status = os.waitpid(pid, 0)
    if args.report:
        with open(args.report, "w") as report:
            report.write(f"c1 {c1_bytes}\ndropped {dropped}\n")
    sys.exit(os.waitstatus_to_exitcode(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status))


if __name__ == "__main__":
    main()

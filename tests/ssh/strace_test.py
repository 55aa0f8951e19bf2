#!/usr/bin/env python3
"""Safe for strangers: a whole game under strace, on a terminal and as plain text, with the
locale's variables set as a hostile client could send them over SSH. The game starts nothing
(no process, no thread, no socket), opens only its libraries, the installed locale's files and
its own terminal, and writes only to its terminal or standard output.

usage: strace_test.py BINARY WALKTHROUGH_KEYS     (exit 77, a skip, where strace is missing)
"""

import os
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, failures  # noqa: E402

TIMEOUT = 120

# What a client may send over SSH (AcceptEnv LANG LC_* COLORTERM NO_COLOR): a locale named by a
# path, one that climbs out of the locale folder, one that is not there; colour variables that
# name a file or run long.
HOSTILE_LOCALES = [
    {"LC_ALL": "/etc/passwd", "LANG": "C.UTF-8"},
    {"LC_ALL": "../../../../etc/shadow", "LC_CTYPE": "/proc/self/environ"},
    {"LANG": "fi_FI.UTF-8/../../../../../etc", "LC_MESSAGES": "/root"},
    {"LANG": "C.UTF-8", "COLORTERM": "/etc/passwd", "NO_COLOR": "x" * 10000},
    {"LANG": "C.UTF-8"},
]

# Where the game may open a file: the loader's cache and the libraries, the locale's files and
# the character set modules, its own terminal.
READABLE = ("/etc/ld.so.cache", "/etc/ld.so.preload", "/lib/", "/lib64/", "/usr/lib/",
            "/usr/share/locale/")
TERMINAL = re.compile(r"^/dev/(pts/\d+|tty)$")

# Calls that change the file system, or reach anything beyond the game's own descriptors.
FORBIDDEN = re.compile(
    r"^(fork|vfork|clone|clone3|execveat|socket|socketpair|connect|bind|listen|accept4?|"
    r"sendto|sendmsg|unlink|unlinkat|rename|renameat2?|mkdir|mkdirat|rmdir|creat|truncate|"
    r"ftruncate|chmod|fchmod|fchmodat|chown|fchown|lchown|fchownat|link|linkat|symlink|"
    r"symlinkat|mknod|mknodat|utimensat|ptrace|kill|tgkill|memfd_create|mount|chroot)\(")

def calls(log_dir):
    """Every traced call, (pid, text), from strace -ff's files."""
    for name in os.listdir(log_dir):
        pid = name.rsplit(".", 1)[-1]
        with open(os.path.join(log_dir, name), encoding="utf-8", errors="replace") as f:
            for line in f:
                yield pid, line.strip()


def audit(log_dir, what):
    execs = opens = writes = 0
    output_fds = {"1", "2"}
    pids = set()
    for pid, line in calls(log_dir):
        pids.add(pid)
        if line.startswith("execve("):
            execs += 1
            continue
        check(not FORBIDDEN.match(line), f"{what}: {line}")
        opened = re.match(r'^openat\(AT_FDCWD, "([^"]*)", ([A-Z_|]+)[^)]*\) = (-?\d+)', line)
        if opened:
            path, flags, result = opened.groups()
            opens += 1
            if TERMINAL.match(path):
                if int(result) >= 0:
                    output_fds.add(result)
                continue
            check(os.path.normpath(path).startswith(READABLE), f"{what}: opens {path}")
            check("O_WRONLY" not in flags and "O_RDWR" not in flags and "O_CREAT" not in flags,
                  f"{what}: opens {path} for writing")
        elif line.startswith("open"):
            check(False, f"{what}: {line}")
        written = re.match(r"^(write|writev|pwrite64)\((\d+),", line)
        if written:
            writes += 1
            check(written.group(2) in output_fds, f"{what}: writes to descriptor {written.group(2)}")
    # A trace that says nothing proves nothing.
    check(opens > 0 and writes > 0, f"{what}: no open or write seen in the trace")
    check(execs == 1, f"{what}: {execs} execve calls, not the game's own one")
    check(len(pids) == 1, f"{what}: {len(pids)} processes or threads")


def strace_command(strace, log_dir, binary, *args):
    return [strace, "-ff", "-qq", "-s", "64", "-o", os.path.join(log_dir, "trace"),
            "-e", "trace=%file,%process,%network,%desc,kill,tgkill,ptrace,memfd_create",
            binary, *args]


def on_terminal(strace, binary, keys, env, log_dir):
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.clear()
        os.environ.update(env)
        os.execv(strace, strace_command(strace, log_dir, binary))
    output, sent = b"", False
    end = time.monotonic() + TIMEOUT
    while time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], 1.0)
        if ready:
            try:
                data = os.read(fd, 65536)
            except OSError:
                break
            if not data:
                break
            output += data
        # The keys go once the game has the terminal in raw mode: its title is on the screen.
        if not sent and b"VIRPAKKO" in output:
            os.write(fd, keys)
            sent = True
    _, status = os.waitpid(pid, 0)
    os.close(fd)
    return os.waitstatus_to_exitcode(status), output


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    binary, keys_file = sys.argv[1], sys.argv[2]
    strace = shutil.which("strace")
    if strace is None:
        print("strace is not installed (Debian: strace): skipped")
        return 77
    with open(keys_file, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f if not line.startswith("#")]
    # The title's and the credits' key, the winning path, ahead at the signpost.
    tty_keys = ("\r\r" + "".join(line + "\r" for line in lines) + "C\r").encode()
    plain_input = ("\nOK\n" + "".join(line + "\n" for line in lines) + "C\n").encode()
    for env in HOSTILE_LOCALES:
        environment = {"PATH": "/usr/bin:/bin", "TERM": "xterm-256color", **env}
        with tempfile.TemporaryDirectory(prefix="harkimus-strace-") as log_dir:
            status, output = on_terminal(strace, binary, tty_keys, environment, log_dir)
            what = f"terminal, {env}"
            check(status == 0, f"{what}: status {status}")
            check(b"ENTeR" in output, f"{what}: no title")
            audit(log_dir, what)
        with tempfile.TemporaryDirectory(prefix="harkimus-strace-") as log_dir:
            result = subprocess.run(strace_command(strace, log_dir, binary, "--plain"),
                                    input=plain_input, env=environment, capture_output=True,
                                    timeout=TIMEOUT)
            what = f"plain, {env}"
            check(result.returncode == 0, f"{what}: status {result.returncode}")
            check(b"ENTeR" in result.stdout, f"{what}: no title")
            audit(log_dir, what)
    if failures:
        return 1
    print("ok: the game starts nothing, opens only its own files and writes only its output")
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""A real OpenSSH server on 127.0.0.1 for the hosting test and the players benchmark.

The server runs the host's recipe, packaging/ssh/harkimus.conf and host.conf, as they are, with
only what a test must change: the account (the user running the test, since sshd can give a
stranger's account only when it runs as root), the game's path, the idle limit and the paths of
the key file and the banner. Around them go the settings that a host's sshd_config already has:
the port, the host key, the pid file.
"""

import getpass
import os
import pty
import re
import select
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import termios
import fcntl
import time

MISSING = 77  # ctest's SKIP_RETURN_CODE


def find_tools():
    """sshd, ssh and ssh-keygen, or None where one is missing."""
    sshd = shutil.which("sshd") or ("/usr/sbin/sshd" if os.access("/usr/sbin/sshd", os.X_OK) else None)
    ssh = shutil.which("ssh")
    keygen = shutil.which("ssh-keygen")
    if not (sshd and ssh and keygen):
        return None
    return sshd, ssh, keygen


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def recipe_for_test(recipe_text, user, binary, idle, keys, banner):
    """The recipe with the test's account, game, idle limit, key file and banner; every one of
    them must be there to replace, so that the recipe cannot drift away from what is tested."""
    replacements = [
        ("Match User play", f"Match User {user}"),
        ("/usr/games/harkimus", binary),
        ("--idle-timeout 10m", f"--idle-timeout {idle}"),
        ("/etc/ssh/harkimus_authorized_keys", keys),
        ("/etc/ssh/harkimus_banner", banner),
    ]
    if os.environ.get("HARKIMUS_SANITIZED"):
        replacements.append(("--as=67108864 ", ""))  # a sanitizer's shadow memory is vast
    for old, new in replacements:
        if old not in recipe_text:
            raise SystemExit(f"the recipe no longer has {old!r}: the test needs updating with it")
        recipe_text = recipe_text.replace(old, new)
    return recipe_text


def host_settings_for_test(text, changes):
    """host.conf with the values of `changes` (keyword -> value) in place of its own; each must
    be there to change. (In place, since for some of these sshd keeps the first value it reads
    and for others the last.)"""
    for keyword, value in changes.items():
        text, found = re.subn(rf"^{keyword} .*$", f"{keyword} {value}", text, flags=re.M)
        if found != 1:
            raise SystemExit(f"host.conf no longer sets {keyword}: the caller needs updating")
    return text


class LocalSshd:
    """sshd -D on a free port of 127.0.0.1, ended by its pid. `recipe` is harkimus.conf, with
    host.conf and banner.txt beside it; `host` changes values of host.conf."""

    def __init__(self, recipe, binary, idle, host=None):
        tools = find_tools()
        if tools is None:
            raise RuntimeError("sshd, ssh or ssh-keygen is missing")
        self.sshd, self.ssh, keygen = tools
        self.dir = tempfile.mkdtemp(prefix="harkimus-sshd-")
        self.user = getpass.getuser()
        self.host_key = os.path.join(self.dir, "host")
        self.client_key = os.path.join(self.dir, "player")
        for key in (self.host_key, self.client_key):
            subprocess.run([keygen, "-q", "-t", "ed25519", "-N", "", "-f", key], check=True)
        self.keys = os.path.join(self.dir, "authorized_keys")
        shutil.copy(self.client_key + ".pub", self.keys)
        self.log = os.path.join(self.dir, "sshd.log")
        recipe_dir = os.path.dirname(os.path.abspath(recipe))
        self.banner = os.path.join(recipe_dir, "banner.txt")
        self.host_settings = os.path.join(self.dir, "host.conf")
        with open(os.path.join(recipe_dir, "host.conf"), encoding="utf-8") as f:
            host_text = host_settings_for_test(f.read(), host or {})
        with open(self.host_settings, "w", encoding="utf-8") as f:
            f.write(host_text)
        with open(recipe, encoding="utf-8") as f:
            fragment = recipe_for_test(f.read(), self.user, os.path.abspath(binary), idle,
                                       self.keys, self.banner)
        self.fragment = os.path.join(self.dir, "harkimus.conf")
        with open(self.fragment, "w", encoding="utf-8") as f:
            f.write(fragment)
        if os.geteuid() == 0:
            os.makedirs("/run/sshd", mode=0o755, exist_ok=True)  # its privilege separation
        self.process = None
        for _attempt in range(5):  # another program may take the free port first
            self.port = free_port()
            self.config = os.path.join(self.dir, "sshd_config")
            with open(self.config, "w", encoding="utf-8") as f:
                f.write(
                    f"Port {self.port}\n"
                    "ListenAddress 127.0.0.1\n"
                    f"HostKey {self.host_key}\n"
                    f"PidFile {self.dir}/sshd.pid\n"
                    # A temporary folder's modes would fail the strict check of the key file.
                    "StrictModes no\n"
                    "UsePAM no\n"
                    "PrintMotd no\n"
                    "PrintLastLog no\n"
                    "LogLevel VERBOSE\n"
                    # Where Debian's sshd_config includes sshd_config.d: ahead of its own lines.
                    f"Include {self.host_settings}\n"
                    f"Include {self.fragment}\n"
                    # As Debian's own sshd_config has it: the recipe must hold against it.
                    "Subsystem sftp /usr/lib/openssh/sftp-server\n"
                )
            self.process = subprocess.Popen(
                [self.sshd, "-D", "-f", self.config, "-E", self.log],
                stdin=subprocess.DEVNULL,
            )
            if self._listening(timeout=30):
                return
            self.stop()
        raise RuntimeError("sshd did not start: " + self.log_text())

    def _listening(self, timeout):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if self.process.poll() is not None:
                return False
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=1) as s:
                    if s.recv(4).startswith(b"SSH-"):
                        return True
            except OSError:
                time.sleep(0.05)  # polling for a condition, with the timeout above
        return False

    def log_text(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def client_command(self, *extra, remote=(), quiet=True):
        """ssh's command line; quiet (-q), it shows no banner."""
        return [
            self.ssh, *(["-q"] if quiet else []), "-p", str(self.port), "-i", self.client_key,
            "-o", "StrictHostKeyChecking=no", "-o", "UserKnownHostsFile=/dev/null",
            "-o", "BatchMode=yes", "-o", "IdentitiesOnly=yes", "-F", "/dev/null",
            *extra, f"{self.user}@127.0.0.1", *remote,
        ]

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def close(self):
        self.stop()
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


class Player:
    """ssh -tt on a pty of its own, 80x25 unless told (rows, columns), its output read as it
    comes."""

    def __init__(self, server, env=None, extra=(), size=(25, 80), send=("LANG",)):
        self.master, slave = pty.openpty()
        self.resize(size, slave)
        self.settings_before = termios.tcgetattr(slave)
        self.slave = slave
        environment = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8")
        environment.update(env or {})
        self.process = subprocess.Popen(
            server.client_command("-tt", *(f"-oSendEnv={name}" for name in send), *extra),
            stdin=slave, stdout=slave, stderr=slave, env=environment, start_new_session=True,
        )
        self.output = bytearray()
        self.closed = False

    def resize(self, size, slave=None):
        """The pty's size; ssh, told by SIGWINCH, passes it on to the server."""
        fcntl.ioctl(self.slave if slave is None else slave, termios.TIOCSWINSZ,
                    struct.pack("HHHH", size[0], size[1], 0, 0))
        if slave is None:
            self.process.send_signal(signal.SIGWINCH)

    def read_some(self, timeout):
        # poll, not select: a benchmark's thousand players have descriptors past select's 1023.
        waiting = select.poll()
        waiting.register(self.master, select.POLLIN)
        if not waiting.poll(timeout * 1000):
            return False
        try:
            data = os.read(self.master, 65536)
        except OSError:  # EIO: the other side of the pty is gone
            data = b""
        if not data:
            self.closed = True
            return False
        self.output += data
        return True

    def wait_for(self, pattern, timeout, start=0):
        """Reads until one of the patterns shows up after `start`; its position, or None."""
        patterns = pattern if isinstance(pattern, (list, tuple)) else [pattern]
        end = time.monotonic() + timeout
        while True:
            for p in patterns:
                at = self.output.find(p, start)
                if at >= 0:
                    return at
            left = end - time.monotonic()
            if left <= 0 or self.closed:
                return None
            self.read_some(min(left, 1.0))
            if self.process.poll() is not None and not self.read_some(0.1):
                self.closed = True

    def send(self, data):
        os.write(self.master, data)

    def wait_closed(self, timeout):
        end = time.monotonic() + timeout
        while not self.closed and time.monotonic() < end:
            self.read_some(min(1.0, end - time.monotonic()))
            if self.process.poll() is not None:
                while self.read_some(0.1):
                    pass
                self.closed = True
        return self.closed

    def close(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGCONT)  # a test may have stopped it
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for fd in (self.master, self.slave):
            try:
                os.close(fd)
            except OSError:
                pass


def processes():
    """pid -> (ppid, executable name, utime + stime in ticks) for every process."""
    table = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat", encoding="utf-8", errors="replace") as f:
                stat = f.read()
        except OSError:
            continue
        command = stat[stat.index("(") + 1:stat.rindex(")")]
        fields = stat[stat.rindex(")") + 2:].split()
        table[int(name)] = (int(fields[1]), command, int(fields[11]) + int(fields[12]))
    return table


def descendants(table, root):
    children = {}
    for pid, (ppid, _, _) in table.items():
        children.setdefault(ppid, []).append(pid)
    out, todo = [], [root]
    while todo:
        pid = todo.pop()
        for child in children.get(pid, []):
            out.append(child)
            todo.append(child)
    return out


def games(server):
    """The pids of the games that the server's sessions run."""
    table = processes()
    return [pid for pid in descendants(table, server.process.pid) if table[pid][1] == "harkimus"]


if __name__ == "__main__":
    sys.exit("a module for the hosting test and the players benchmark")

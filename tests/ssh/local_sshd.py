"""A real OpenSSH server on 127.0.0.1 for the hosting test and the players benchmark.

The server runs the host's recipe, packaging/ssh/harkimus.conf, as it is, with only what a test
must change: the account (the user running the test, since sshd can give a stranger's account
only when it runs as root), the game's path, the idle limit and the key file's path. Around it
go the settings that a host's sshd_config already has: the port, the host key, the pid file.
"""

import getpass
import os
import pty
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


def recipe_for_test(recipe_text, user, binary, idle, keys):
    """The recipe with the test's account, game, idle limit and key file; every one of them must
    be there to replace, so that the recipe cannot drift away from what is tested."""
    replacements = [
        ("Match User play", f"Match User {user}"),
        ("/usr/games/harkimus", binary),
        ("--idle-timeout 10m", f"--idle-timeout {idle}"),
        ("/etc/ssh/harkimus_authorized_keys", keys),
    ]
    if os.environ.get("HARKIMUS_SANITIZED"):
        replacements.append(("--as=67108864 ", ""))  # a sanitizer's shadow memory is vast
    for old, new in replacements:
        if old not in recipe_text:
            raise SystemExit(f"the recipe no longer has {old!r}: the test needs updating with it")
        recipe_text = recipe_text.replace(old, new)
    return recipe_text


class LocalSshd:
    """sshd -D on a free port of 127.0.0.1, ended by its pid."""

    def __init__(self, recipe, binary, idle, max_startups="10:30:100", extra=""):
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
        with open(recipe, encoding="utf-8") as f:
            fragment = recipe_for_test(f.read(), self.user, os.path.abspath(binary), idle, self.keys)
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
                    f"MaxStartups {max_startups}\n"
                    # As Debian's own sshd_config has it: the recipe must hold against it.
                    "Subsystem sftp /usr/lib/openssh/sftp-server\n"
                    f"{extra}"
                    f"Include {self.fragment}\n"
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

    def client_command(self, *extra, remote=()):
        return [
            self.ssh, "-q", "-p", str(self.port), "-i", self.client_key,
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
    """ssh -tt on a pty of its own, 80x25, its output read as it comes."""

    def __init__(self, server, env=None, extra=()):
        self.master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.settings_before = termios.tcgetattr(slave)
        self.slave = slave
        environment = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8")
        environment.update(env or {})
        self.process = subprocess.Popen(
            server.client_command("-tt", "-o", "SendEnv=LANG", *extra),
            stdin=slave, stdout=slave, stderr=slave, env=environment, start_new_session=True,
        )
        self.output = bytearray()
        self.closed = False

    def read_some(self, timeout):
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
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


if __name__ == "__main__":
    sys.exit("a module for the hosting test and the players benchmark")

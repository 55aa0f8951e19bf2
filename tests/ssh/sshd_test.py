#!/usr/bin/env python3
"""The host's recipe on a real OpenSSH server: a player over ssh -tt plays to the first prompt,
types nothing, and the idle limit ends the session with the remote terminal given back; so does
the host's stop command; a connection without a session and a client that stops answering are
dropped in the time the recipe says; what the client may choose (the language, the colours)
gets through, and what is not the game (a command, a forwarding) is not to be had.

usage: sshd_test.py BINARY RECIPE      (exit 77, a skip, where OpenSSH is not installed)
"""

import os
import re
import signal
import subprocess
import sys
import termios
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import local_sshd  # noqa: E402
from checks import check, failures  # noqa: E402

IDLE = 3  # seconds: short, so that the test does not wait long
TIMEOUT = 120  # for any one screen, on a machine busy with other builds
# What harkimus.conf's comment promises for a client that stops answering.
DEAD_LINK_NOTICED = 90
# How long past the idle limit a game may take to end, on a busy machine.
IDLE_END = IDLE + 30

# The game's output modes, as the terminal session sets and undoes them.
MODES = [
    (b"\x1b[?25l", b"\x1b[?25h"),  # the cursor hidden
    (b"\x1b[?2004h", b"\x1b[?2004l"),  # bracketed paste
    (b"\x1b[1;25r", b"\x1b[r"),  # the scroll region
    (b"\x1b[>25u", b"\x1b[<u"),  # the keyboard flags, where the terminal answered
    (b"\x1b[3 q", b"\x1b[0 q"),  # the cursor shape
]

NOTICES = [
    f"Mitään ei näppäilty {IDLE} s aikana, joten peli päättyi.".encode(),
    f"Nothing was typed for {IDLE} s, so the game has ended.".encode(),
]


def given_back(player, after, what):
    """The session ended with the game's status 0, and every mode the game set, its colours
    and the client's own terminal settings undone after the stream's position `after`."""
    if not check(player.wait_closed(TIMEOUT), f"{what}: the session did not end with the game"):
        return
    status = player.process.wait(timeout=TIMEOUT)
    check(status == 0, f"{what}: ssh's status is {status}, not the game's 0")
    stream = bytes(player.output)
    for set_bytes, reset in MODES:
        last_set = stream.rfind(set_bytes)
        if last_set >= 0:
            check(stream.rfind(reset) > max(last_set, after),
                  f"{what}: {set_bytes!r} is not undone at the end")
    check(stream.rfind(b"\x1b[0m") > after, f"{what}: the colours are not given back at the end")
    check(termios.tcgetattr(player.slave) == player.settings_before,
          f"{what}: the player's terminal settings are not as they were")


class Lingering:
    """What must be dropped without the game's help, started before the other cases and judged
    after them, so that their waits overlap: a connection that opens no session (ssh -N), and a
    player whose client stops (SIGSTOP: its kernel still takes the data, it answers nothing)."""

    def __init__(self, server, recipe):
        self.server = server
        with open(recipe, encoding="utf-8") as f:
            unused = re.search(r"^ *UnusedConnectionTimeout (\d+)s$", f.read(), re.M)
        self.unused = int(unused.group(1)) if unused else None
        check(unused, "the recipe sets no UnusedConnectionTimeout in seconds")
        self.start = time.monotonic()
        self.no_session = subprocess.Popen(server.client_command("-N"), stdin=subprocess.DEVNULL,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.no_session_ended = None
        threading.Thread(target=self._wait_no_session, daemon=True).start()
        self.frozen = local_sshd.Player(server)
        self.frozen_at = None
        self.dropped_at = None
        if check(self.frozen.wait_for(b"<ENTeR>", TIMEOUT) is not None, "no title over ssh"):
            self.frozen.process.send_signal(signal.SIGSTOP)
            self.frozen_at = time.monotonic()
            threading.Thread(target=self._watch_log, daemon=True).start()

    def _wait_no_session(self):
        self.no_session.wait()
        self.no_session_ended = time.monotonic()

    def _watch_log(self):
        while self.dropped_at is None:
            if "Timeout, client not responding" in self.server.log_text():
                self.dropped_at = time.monotonic()
            time.sleep(0.2)  # polling the log for a condition; a daemon thread, judged below

    def judge(self):
        # Room past each promise for a busy machine; the timeout counts from the login, a moment
        # after the start.
        no_session_by = self.start + (self.unused or 0) + 15
        frozen_by = (self.frozen_at or 0) + DEAD_LINK_NOTICED + 10
        while time.monotonic() < max(no_session_by, frozen_by) and (
                (self.no_session_ended is None and time.monotonic() < no_session_by) or
                (self.dropped_at is None and time.monotonic() < frozen_by)):
            time.sleep(0.2)  # the watching threads' results, bounded above
        try:
            if self.unused is not None and check(self.no_session_ended is not None,
                                                 "ssh -N was not dropped"):
                took = self.no_session_ended - self.start
                print(f"ssh -N dropped after {took:.1f} s")
                check(took <= self.unused + 15,
                      f"ssh -N was dropped after {took:.0f} s, not within {self.unused} s")
                check("terminating inactive connection" in self.server.log_text(),
                      "ssh -N ended otherwise than by UnusedConnectionTimeout")
            if self.frozen_at is not None and check(
                    self.dropped_at is not None,
                    f"a stopped client was not dropped within {DEAD_LINK_NOTICED} s"):
                took = self.dropped_at - self.frozen_at
                print(f"a stopped client dropped after {took:.1f} s")
                check(took <= DEAD_LINK_NOTICED,
                      f"a stopped client was dropped after {took:.0f} s, "
                      f"not within {DEAD_LINK_NOTICED} s")
        finally:
            if self.no_session.poll() is None:
                self.no_session.kill()
                self.no_session.wait()
            self.frozen.close()


def idle_player_is_ended(server):
    player = local_sshd.Player(server)
    try:
        out = player
        # The title's key wait, then the credits', then the briefing's pauses and the first
        # command prompt.
        if not check(out.wait_for(b"<ENTeR>", TIMEOUT) is not None, "no title over ssh"):
            return
        at = len(out.output)
        out.send(b"\r")
        if not check(out.wait_for("Läimi".encode(), TIMEOUT, at) is not None, "no credits"):
            return
        at = len(out.output)
        out.send(b"\r")
        prompt = out.wait_for([b"COMMAND [A,X]?", b"KOMENTO"], TIMEOUT, at)
        if not check(prompt is not None, "no first prompt over ssh"):
            return
        prompt_seen = time.monotonic()
        notice = out.wait_for(NOTICES, TIMEOUT, prompt)
        if not check(notice is not None, "the idle limit did not end the game"):
            return
        # A lower bound only, with room for a loaded machine's late look at the prompt: the game
        # must not end long before the player has been idle that long. (The exact count is the
        # in-process tests', on virtual time.)
        check(time.monotonic() - prompt_seen >= IDLE - 1.5, "the game ended before the limit")
        given_back(player, notice, "idle")
    finally:
        player.close()


def stopped_game_gives_terminal_back(server):
    """The host's stop command signals the games alone (pkill -u play -x harkimus): sshd's
    session processes carry the game's resets to the player, here in a 100x40 window, whose
    scroll region must not stay at the game's 25 rows."""
    before = set(local_sshd.games(server))
    player = local_sshd.Player(server, size=(40, 100))
    try:
        if not check(player.wait_for(b"<ENTeR>", TIMEOUT) is not None, "no title over ssh"):
            return
        started = set(local_sshd.games(server)) - before
        if not check(len(started) == 1, f"{len(started)} new games for one player"):
            return
        game = started.pop()
        # Who plays, as the README has the host see it: the connection is in the environment.
        with open(f"/proc/{game}/environ", "rb") as f:
            environment = f.read().split(b"\0")
        check(any(v.startswith(b"SSH_CONNECTION=127.0.0.1 ") for v in environment),
              "the game's environment names no SSH_CONNECTION")
        at = len(player.output)
        os.kill(game, signal.SIGTERM)
        given_back(player, at, "stopped by SIGTERM")
    finally:
        player.close()


def tiny_window_is_no_shelter(server, resized):
    """A window too small for the game (10x10) holds its pauses, not the idle limit: a client
    that shows one and types nothing is ended all the same, whether it was made small at the
    title or was that small from the start."""
    player = local_sshd.Player(server, size=(25, 80) if resized else (10, 10))
    what = "10x10 at the title" if resized else "10x10 from the start"
    try:
        if resized:
            if not check(player.wait_for(b"<ENTeR>", TIMEOUT) is not None, "no title over ssh"):
                return
            player.resize((10, 10))
        at = len(player.output)
        check(player.wait_for(b"80x24", TIMEOUT, at) is not None, f"{what}: no size notice")
        if check(player.wait_closed(IDLE_END), f"{what}: held the game past its idle limit"):
            status = player.process.wait(timeout=TIMEOUT)
            check(status == 0, f"{what}: ssh's status is {status} after the idle end")
    finally:
        player.close()


def colour_parameters(stream):
    """The colour parameters (30-49, 90-107) of the stream's SGR sequences."""
    found = set()
    for parameters in re.findall(rb"\x1b\[([0-9;]*)m", stream):
        for p in parameters.split(b";"):
            if p and (30 <= int(p) <= 49 or 90 <= int(p) <= 107):
                found.add(int(p))
    return found


# What a player may choose from the client, as the README tells: the variables it sends (or
# sets with SetEnv, where it sends no locale), and what the title then shows.
CHOICES = [
    ("English, the client sending no locale",
     dict(send=(), extra=("-oSetEnv=LANG=en_GB.UTF-8",)), lambda out: b"Whack <ENTeR>" in out),
    ("NO_COLOR", dict(env={"NO_COLOR": "1"}, send=("LANG", "NO_COLOR")),
     lambda out: not colour_parameters(out)),
    ("COLORTERM=truecolor", dict(env={"COLORTERM": "truecolor"}, send=("LANG", "COLORTERM")),
     lambda out: b"\x1b[38;2;" in out),
    ("the default", dict(), lambda out: "Lämäise".encode() in out and colour_parameters(out)),
]


def client_choices(server):
    for what, arguments, holds in CHOICES:
        player = local_sshd.Player(server, **arguments)
        try:
            if check(player.wait_for(b"<ENTeR>", TIMEOUT) is not None, f"{what}: no title"):
                check(holds(bytes(player.output)), f"{what}: not as chosen")
        finally:
            player.close()


def only_the_game(server):
    # A command asked for is the game all the same (as plain text: there is no terminal),
    # which ends at the end of its input. Without -q, the client shows the banner first.
    result = subprocess.run(
        server.client_command("-T", remote=["cat", "/etc/passwd"], quiet=False),
        stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
    check(b"root:" not in result.stdout, "a command other than the game ran")
    check(b"<ENTeR>" in result.stdout, "a command request did not give the game")
    check(result.returncode == 0, f"the forced game ended with {result.returncode}")
    with open(server.banner, "rb") as f:
        check(f.readline() in result.stderr, "the client was not shown the banner")
    # Without a terminal (ssh -T) the game is plain text, and the idle limit holds there too:
    # input that stays open but brings nothing ends the game.
    quiet = subprocess.Popen(server.client_command("-T"), stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        # Its standard input stays open and silent meanwhile (the title's output fits in the
        # pipe's buffer).
        quiet.wait(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        quiet.kill()
    out, _ = quiet.communicate()
    check(any(n in out for n in NOTICES), "without a terminal the idle limit did not end the game")
    check(quiet.returncode == 0, f"the idle game without a terminal ended with {quiet.returncode}")
    # sftp is a subsystem: it is forced to the game too, which is no sftp server.
    result = subprocess.run(server.client_command("-T", "-s", remote=["sftp"]),
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
    check(b"<ENTeR>" in result.stdout, "the sftp subsystem is not forced to the game")
    # Forwarding of any kind is refused: here a connection from the server onwards.
    result = subprocess.run(
        server.client_command("-W", f"127.0.0.1:{server.port}"),
        stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
    check(result.returncode != 0 and not result.stdout.startswith(b"SSH-"),
          "forwarding to a port through the server was allowed")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    binary, recipe = sys.argv[1], sys.argv[2]
    # A test stopped from outside (ctest's timeout) still ends its sshd and its clients.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped from outside"))
    if local_sshd.find_tools() is None:
        print("OpenSSH's sshd, ssh or ssh-keygen is not installed (Debian: openssh-server, "
              "openssh-client): skipped")
        return local_sshd.MISSING
    with local_sshd.LocalSshd(recipe, binary, IDLE) as server:
        lingering = Lingering(server, recipe)
        try:
            idle_player_is_ended(server)
            stopped_game_gives_terminal_back(server)
            tiny_window_is_no_shelter(server, resized=True)
            tiny_window_is_no_shelter(server, resized=False)
            client_choices(server)
            only_the_game(server)
        finally:
            lingering.judge()
        if failures:
            print("--- sshd's log:\n" + server.log_text()[-4000:])
    if failures:
        return 1
    print("ok: the recipe on a real sshd")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The host's recipe on a real OpenSSH server: a player over ssh -tt plays to the first prompt,
types nothing, and the idle limit ends the session with the remote terminal given back; what
is not the game (a command, a forwarding) is not to be had.

usage: sshd_test.py BINARY RECIPE      (exit 77, a skip, where OpenSSH is not installed)
"""

import fcntl
import os
import signal
import struct
import subprocess
import sys
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import local_sshd  # noqa: E402
from checks import check, failures  # noqa: E402

IDLE = 3  # seconds: short, so that the test does not wait long
TIMEOUT = 120  # for any one screen, on a machine busy with other builds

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
        if not check(out.wait_closed(TIMEOUT), "the session did not end with the game"):
            return
        status = player.process.wait(timeout=TIMEOUT)
        check(status == 0, f"ssh's status is {status}, not the game's 0")
        stream = bytes(out.output)
        for set_bytes, reset in MODES:
            last_set = stream.rfind(set_bytes)
            if last_set >= 0:
                check(stream.rfind(reset) > max(last_set, notice),
                      f"{set_bytes!r} is not undone after the notice")
        check(stream.rfind(b"\x1b[0m") > notice, "the colours are not given back at the end")
        # The client gives its own terminal back too.
        check(termios.tcgetattr(player.slave) == player.settings_before,
              "the player's terminal settings are not as they were")
    finally:
        player.close()


def small_window_is_no_shelter(server):
    """A window too small for the game holds its pauses, not the idle limit: a client that
    reports a tiny window and types nothing is ended all the same."""
    player = local_sshd.Player(server)
    try:
        if not check(player.wait_for(b"<ENTeR>", TIMEOUT) is not None, "no title over ssh"):
            return
        at = len(player.output)
        fcntl.ioctl(player.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 10, 20, 0, 0))
        player.process.send_signal(signal.SIGWINCH)  # the client tells the server the new size
        check(player.wait_for(b"80x24", TIMEOUT, at) is not None, "no size notice in a tiny window")
        if check(player.wait_closed(TIMEOUT), "a tiny window held the game past its idle limit"):
            status = player.process.wait(timeout=TIMEOUT)
            check(status == 0, f"ssh's status is {status} after the tiny window's idle end")
    finally:
        player.close()


def only_the_game(server):
    # A command asked for is the game all the same (as plain text: there is no terminal),
    # which ends at the end of its input.
    result = subprocess.run(server.client_command("-T", remote=["cat", "/etc/passwd"]),
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
    check(b"root:" not in result.stdout, "a command other than the game ran")
    check(b"<ENTeR>" in result.stdout, "a command request did not give the game")
    check(result.returncode == 0, f"the forced game ended with {result.returncode}")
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
        idle_player_is_ended(server)
        small_window_is_no_shelter(server)
        only_the_game(server)
        if failures:
            print("--- sshd's log:\n" + server.log_text()[-4000:])
    if failures:
        return 1
    print("ok: the recipe on a real sshd")
    return 0


if __name__ == "__main__":
    sys.exit(main())

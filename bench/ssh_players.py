#!/usr/bin/env python3
"""How many players one machine holds: N players at once over a local OpenSSH server that runs
the host's recipe (packaging/ssh/harkimus.conf and host.conf).

Every player is `ssh -tt` on a pty of its own, started all at once; each goes through the title
and the credits to the first command prompt and then sits there. Then, with all of them idle:
the resident memory of the game's processes and of sshd's (two a connection: the privileged
monitor and the session's own, where the account is not root's), as RSS and as PSS (shared
pages split among those that share them, which is what a host pays); the CPU all of them use in
10 s; the time from each ssh start to the title's first text on its screen (the connection, the
key exchange, the login and the game's start) and to the first prompt (the title's 5 s of
pauses, then two keys).

The server takes the whole burst (MaxStartups and LoginGraceTime raised to fit it), so that the
machine is measured; with --host-limits it keeps host.conf's, to see what a burst of that size
meets on a host that follows the recipe. host.conf's limit for one address is off either way:
every player here comes from 127.0.0.1.

usage: bench/ssh_players.py [--host-limits] BINARY N [N ...]   (e.g. build-bench/harkimus 500 1000)
"""

import os
import resource
import selectors
import signal
import statistics
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "ssh"))
import local_sshd  # noqa: E402

RECIPE = os.path.join(here, "..", "packaging", "ssh", "harkimus.conf")
TIMEOUT = 300
IDLE_WINDOW = 10.0
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
PAGE = os.sysconf("SC_PAGE_SIZE")


def memory_kb(pid):
    """(RSS, PSS) in kB, from smaps_rollup."""
    rss = pss = 0
    try:
        with open(f"/proc/{pid}/smaps_rollup", encoding="utf-8") as f:
            for line in f:
                if line.startswith("Rss:"):
                    rss = int(line.split()[1])
                elif line.startswith("Pss:"):
                    pss = int(line.split()[1])
    except OSError:
        pass
    return rss, pss


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(round(p / 100 * (len(values) - 1))))]


def run(binary, count, host_limits):
    # Every player here comes from 127.0.0.1: the limit of one address is not for them.
    host = {"PerSourceMaxStartups": "none"}
    if not host_limits:
        # Room for the whole burst, to measure the machine rather than the recipe's limits.
        host.update(MaxStartups=f"{count + 10}:30:{2 * count + 20}", LoginGraceTime=TIMEOUT)
    with local_sshd.LocalSshd(RECIPE, binary, "1h", host=host) as server:
        players, started = [], []
        selector = selectors.DefaultSelector()
        begin = time.monotonic()
        for i in range(count):
            started.append(time.monotonic())
            player = local_sshd.Player(server)
            players.append(player)
            selector.register(player.master, selectors.EVENT_READ, i)
        spawned = time.monotonic() - begin
        # Each player's way: the title's key, the credits' key, then the first prompt.
        steps = [(b"VIRPAKKOSTUDIOTEHDAS", None), (b"<ENTeR>", b"\r"), ("Läimi".encode(), b"\r"),
                 (b"COMMAND [A,X]?", None)]
        step = [0] * count
        searched = [0] * count
        title_at = [None] * count
        prompt_at = [None] * count
        end = time.monotonic() + TIMEOUT
        left = count
        while left and time.monotonic() < end:
            for key, _ in selector.select(timeout=1.0):
                i = key.data
                p = players[i]
                if not p.read_some(0):
                    if p.closed:
                        selector.unregister(p.master)
                        left -= 1
                    continue
                while step[i] < len(steps):
                    pattern, answer = steps[step[i]]
                    at = p.output.find(pattern, searched[i])
                    if at < 0:
                        break
                    searched[i] = at + len(pattern)
                    now = time.monotonic()
                    if step[i] == 0:
                        title_at[i] = now - started[i]
                    if answer:
                        p.send(answer)
                    step[i] += 1
                    if step[i] == len(steps):
                        prompt_at[i] = now - started[i]
                        selector.unregister(p.master)
                        left -= 1
        at_prompt = sum(1 for t in prompt_at if t is not None)
        # All of them idle at the prompt now: memory and CPU of the server's side.
        table = local_sshd.processes()
        tree = local_sshd.descendants(table, server.process.pid) + [server.process.pid]
        game = [pid for pid in tree if table[pid][1] == "harkimus"]
        sshd = [pid for pid in tree if table[pid][1] == "sshd"]
        game_mem = [memory_kb(pid) for pid in game]
        sshd_mem = [memory_kb(pid) for pid in sshd]
        cpu_before = sum(table[pid][2] for pid in tree)
        time.sleep(IDLE_WINDOW)  # a benchmark's measuring window, not a test's wait
        after = local_sshd.processes()
        cpu_after = sum(after[pid][2] for pid in tree if pid in after)
        report = {
            "players": count,
            "at the prompt": at_prompt,
            "spawned in s": spawned,
            "game processes": len(game),
            "sshd processes": len(sshd),
            "game RSS kB/player": sum(m[0] for m in game_mem) / max(len(game), 1),
            "game PSS kB/player": sum(m[1] for m in game_mem) / max(len(game), 1),
            "sshd RSS kB/player": sum(m[0] for m in sshd_mem) / max(at_prompt, 1),
            "sshd PSS kB/player": sum(m[1] for m in sshd_mem) / max(at_prompt, 1),
            "idle CPU % of a core, all": 100 * (cpu_after - cpu_before) / CLOCK_TICKS / IDLE_WINDOW,
        }
        titles = [t for t in title_at if t is not None]
        prompts = [t for t in prompt_at if t is not None]
        if titles:
            report["to the title s p50/p95/max"] = (statistics.median(titles),
                                                     percentile(titles, 95), max(titles))
        if prompts:
            report["to the prompt s p50/p95/max"] = (statistics.median(prompts),
                                                      percentile(prompts, 95), max(prompts))
        for p in players:
            p.close()
        return report


def main():
    arguments = sys.argv[1:]
    host_limits = "--host-limits" in arguments
    arguments = [a for a in arguments if a != "--host-limits"]
    if len(arguments) < 2:
        sys.exit(__doc__)
    if local_sshd.find_tools() is None:
        sys.exit("OpenSSH's sshd, ssh and ssh-keygen are needed (Debian: openssh-server)")
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped from outside"))
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    with open("/proc/loadavg", encoding="utf-8") as f:
        print("load average before:", f.read().split()[:3])
    status = 0
    for count in map(int, arguments[1:]):
        report = run(arguments[0], count, host_limits)
        print(f"== {count} players")
        for key, value in report.items():
            if isinstance(value, tuple):
                value = " / ".join(f"{v:.2f}" for v in value)
            elif isinstance(value, float):
                value = f"{value:.2f}"
            print(f"  {key}: {value}")
        if report["at the prompt"] != count:
            status = 1
        with open("/proc/loadavg", encoding="utf-8") as f:
            print("  load average after:", f.read().split()[:3])
    return status


if __name__ == "__main__":
    sys.exit(main())

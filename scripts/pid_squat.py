#!/usr/bin/env python3
"""pid_squat.py REPORT ANCESTOR: every process that ANCESTOR (the sweep) started, directly or
not, and that has lived a few seconds has its number taken, the moment it ends, by a process of
this script's that lives a minute: what a busy machine does by chance when its
process numbers go round within a test's time. A test or script that takes a process for the
one it started by its number alone then meets the stranger: a check that waits for the number to
go waits in vain, and a signal sent to the number (SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGUSR2)
reaches the stranger, which writes a line to REPORT. Needs root (it sets the kernel's last process number). Runs until ANCESTOR ends."""
import os
import sys
import time

LIVED_SECONDS = 3  # short-lived helpers (a grep, a sleep) are no one's "own process"
SQUAT_SECONDS = 60
TICKS = os.sysconf("SC_CLK_TCK")
BOOT = time.time() - float(open("/proc/uptime").read().split()[0])


def stat_of(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            text = f.read()
    except OSError:
        return None
    fields = text[text.rfind(")") + 2:].split()
    return {"ppid": int(fields[1]),
            "start": BOOT + int(fields[19]) / TICKS, "state": fields[0]}


def command_of(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read().replace(b"\0", b" ").decode(errors="replace").strip()
    except OSError:
        return "?"


def squat(pid, report, what):
    """A process of ours with the number pid, or None when another took it first."""
    note = f"squatter on {pid} (was: {what})"
    script = ('said() { echo "$0 got SIG$1" >>"$2"; exit 0; }; '
              'for s in TERM INT HUP USR1 USR2; do trap "said $s \\"\\$1\\"" $s; done; '
              f'sleep {SQUAT_SECONDS} & wait')
    for _ in range(5):
        try:
            with open("/proc/sys/kernel/ns_last_pid", "w") as f:
                f.write(str(pid - 1))
            child = os.posix_spawn("/bin/bash", ["bash", "-c", script, note, report], os.environ)
        except OSError:
            return None
        if child == pid:
            return child
        os.kill(child, 9)
        os.waitpid(child, 0)
    return None


def main():
    report, ancestor = sys.argv[1], int(sys.argv[2])
    watched = {}  # pid: (start, command), the ancestor's descendants
    squatters = {}  # pid: time to let it go
    while stat_of(ancestor):
        now = time.time()
        alive = {}
        for entry in os.listdir("/proc"):
            if entry.isdigit() and int(entry) not in squatters and int(entry) != os.getpid():
                stat = stat_of(int(entry))
                if stat and stat["state"] != "Z":
                    alive[int(entry)] = stat
        for pid, stat in alive.items():
            ours = stat["ppid"] == ancestor or stat["ppid"] in watched
            if ours and pid not in watched:
                watched[pid] = (stat["start"], command_of(pid))
        for pid, (start, command) in list(watched.items()):
            gone = pid not in alive or abs(alive[pid]["start"] - start) > 0.5
            if not gone:
                continue
            del watched[pid]
            if now - start >= LIVED_SECONDS and squat(pid, report, command):
                squatters[pid] = now + SQUAT_SECONDS + 5
        for pid, until in list(squatters.items()):
            if now > until or os.waitpid(pid, os.WNOHANG)[0] == pid:
                del squatters[pid]
        time.sleep(0.05)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs a command and ends whatever it leaves running.

    subreaper.py [--left FILE] -- COMMAND [ARG...]

The command runs as a child of this process, which is made a child
subreaper (prctl PR_SET_CHILD_SUBREAPER): a process the command starts
and then leaves behind, whose parent ends first, is adopted by this one
rather than by PID 1. Once the command has ended, every process still
here is one it left, unless it is ending already: each is listed with its
name, its command line and the test that started it (ONDARO_TEST in its
environment, where set), then ended (TERM, then KILL after 5 s), and the same for any it started
in turn. Only processes descended from the command are ever touched.

Exits with the command's status; --left FILE writes the number of
processes that were left to FILE.
"""
import ctypes
import os
import signal
import sys
import time

PR_SET_CHILD_SUBREAPER = 36
GRACE_SECONDS = 5


def children():
    """This process's children that have not been collected yet."""
    found = []
    for tid in os.listdir('/proc/self/task'):
        try:
            with open(f'/proc/self/task/{tid}/children') as f:
                found += [int(p) for p in f.read().split()]
        except OSError:
            pass
    return found


def describe(pid):
    def read(name):
        try:
            with open(f'/proc/{pid}/{name}', 'rb') as f:
                return f.read()
        except OSError:
            return b''
    command = read('cmdline').replace(b'\0', b' ').decode(errors='replace').strip()
    test = ''
    for entry in read('environ').split(b'\0'):
        if entry.startswith(b'ONDARO_TEST='):
            test = entry.split(b'=', 1)[1].decode(errors='replace')
    name = read('comm').decode(errors='replace').strip()
    return f'{pid} {name} ({command[:160]})' + (f', started by {test}' if test else '')


def still_running(pid):
    """Whether the process runs on: one that is ending has already let go
    of its memory, and with it of its command line, and soon ends on its
    own (on a loaded machine that can take a while)."""
    try:
        with open(f'/proc/{pid}/cmdline', 'rb') as f:
            return f.read() != b''
    except OSError:
        return False


def collect_exited():
    """Collects children that have ended; returns the (pid, status) pairs."""
    ended = []
    while True:
        try:
            pid, status = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return ended
        if pid == 0:
            return ended
        ended.append((pid, status))


def main(argv):
    left_file = None
    args = argv[1:]
    if len(args) >= 2 and args[0] == '--left':
        left_file, args = args[1], args[2:]
    if args[:1] == ['--']:
        args = args[1:]
    if not args:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2

    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        print(f'subreaper.py: prctl: {os.strerror(ctypes.get_errno())}', file=sys.stderr)
        return 2

    command = os.fork()
    if command == 0:
        try:
            os.execvp(args[0], args)
        except OSError as e:
            print(f'subreaper.py: {args[0]}: {e.strerror}', file=sys.stderr)
            os._exit(127)

    # Signals meant for the run go to the command, which ends in its own
    # way; this process stays to end what it leaves.
    def forward(signum, _frame):
        try:
            os.kill(command, signum)
        except ProcessLookupError:
            pass
    for signum in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(signum, forward)

    status = None
    while status is None:
        try:
            pid, wait_status = os.waitpid(-1, 0)
        except InterruptedError:
            continue
        if pid == command:
            status = os.waitstatus_to_exitcode(wait_status)
            if status < 0:
                status = 128 - status

    # Everything here now was left by the command. Ending one may leave its
    # own children to this process, so repeat until none is left.
    seen = set()
    while True:
        collect_exited()
        ending = time.monotonic() + GRACE_SECONDS
        while time.monotonic() < ending and not all(still_running(p) for p in children()):
            time.sleep(0.05)
            collect_exited()
        left = [p for p in children() if p not in seen and still_running(p)]
        if not left:
            break
        for pid in left:
            seen.add(pid)
            print(f'subreaper.py: left running: {describe(pid)}', file=sys.stderr)
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + GRACE_SECONDS
        while time.monotonic() < deadline:
            collect_exited()
            if not any(p in left for p in children()):
                break
            time.sleep(0.05)
        for pid in children():
            if pid in left:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        # The killed ones end at once; collect them before looking again.
        deadline = time.monotonic() + GRACE_SECONDS
        while time.monotonic() < deadline and any(p in left for p in children()):
            collect_exited()
            time.sleep(0.05)

    if seen:
        print(f'subreaper.py: {args[0]} left {len(seen)} running, now ended',
              file=sys.stderr)
    if left_file:
        with open(left_file, 'w') as f:
            f.write(f'{len(seen)}\n')
    return status


if __name__ == '__main__':
    sys.exit(main(sys.argv))

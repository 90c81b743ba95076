# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Moves and clicks the pointer of a headless mutter, which has no pointer
device to drive from outside, through its remote-desktop interface on the
session bus.

Usage: mutter_pointer.py CLIENT-LOG
  Reads commands, one a line, from standard input, and answers each with
  "ok" or "error: WHY" on standard output:
    click X Y     a left click at X Y on the client's window, in its own
                  coordinates
    point X Y     the pointer moved there and left
  CLIENT-LOG is the client's protocol log (WAYLAND_DEBUG=client), where the
  pointer's place on the window shows: the moves are relative, so the
  pointer is brought to the screen's corner, into the window and then
  nearer the place until the client's log says it is there.
Run with Debian's python3 (python3-dbus).
"""

import re
import sys
import time

import dbus

BUTTON_LEFT = 272  # BTN_LEFT
# wl_pointer.enter(serial, surface, x, y) and wl_pointer.motion(time, x, y)
PLACE = re.compile(r"wl_pointer@\d+\.(?:enter\(\d+, wl_surface@\d+, |motion\(\d+, )(-?[\d.]+), (-?[\d.]+)\)")
# How near the place the pointer must come, in the window's pixels.
NEAR = 0.5


class Pointer:
    def __init__(self, log):
        self.log = log
        bus = dbus.SessionBus()
        desktop = bus.get_object("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop")
        path = dbus.Interface(desktop, "org.gnome.Mutter.RemoteDesktop").CreateSession()
        self.session = dbus.Interface(bus.get_object("org.gnome.Mutter.RemoteDesktop", path),
                                      "org.gnome.Mutter.RemoteDesktop.Session")
        self.session.Start()

    def place(self, after):
        """The pointer's place on the window as the log's part after byte
        `after` last tells it, and the log's length; None when it tells
        nothing new."""
        with open(self.log, "rb") as f:
            f.seek(after)
            text = f.read().decode("utf-8", "replace")
        found = PLACE.findall(text)
        return (tuple(map(float, found[-1])) if found else None), after + len(text.encode("utf-8", "replace"))

    def move(self, dx, dy):
        """Moves by dx, dy; the pointer's place on the window afterwards, or
        None when the pointer is not on it."""
        with open(self.log, "rb") as f:
            start = f.seek(0, 2)
        self.session.NotifyPointerMotionRelative(float(dx), float(dy))
        deadline = time.monotonic() + 2
        where = None
        while time.monotonic() < deadline:
            time.sleep(0.05)
            now, _ = self.place(start)
            if now is not None:
                where = now
                # The last of a burst of motions: wait a moment for more.
                time.sleep(0.05)
                later, _ = self.place(start)
                return later or where
        return where

    def point(self, x, y):
        # Into the screen's top-left corner, then its middle, where the
        # window is.
        self.session.NotifyPointerMotionRelative(-10000.0, -10000.0)
        time.sleep(0.1)
        where = self.move(512, 384)
        if where is None:
            raise RuntimeError("the pointer in the middle of the screen is not on the window")
        for _ in range(8):
            dx, dy = x - where[0], y - where[1]
            if abs(dx) <= NEAR and abs(dy) <= NEAR:
                return
            moved = self.move(dx, dy)
            if moved is None:
                raise RuntimeError(f"the pointer left the window on its way to {x} {y}")
            where = moved
        raise RuntimeError(f"the pointer came no nearer {x} {y} than {where[0]} {where[1]}")

    def click(self, x, y):
        self.point(x, y)
        self.session.NotifyPointerButton(BUTTON_LEFT, True)
        time.sleep(0.03)
        self.session.NotifyPointerButton(BUTTON_LEFT, False)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    pointer = Pointer(sys.argv[1])
    for line in sys.stdin:
        words = line.split()
        try:
            if len(words) == 3 and words[0] in ("click", "point"):
                getattr(pointer, words[0])(float(words[1]), float(words[2]))
                print("ok", flush=True)
            elif words:
                print(f"error: unknown command {line.strip()}", flush=True)
        except (RuntimeError, dbus.DBusException) as e:
            print(f"error: {e}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

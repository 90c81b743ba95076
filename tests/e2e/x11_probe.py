# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Looks at a running program's window from outside, as the X server sees it.

Usage (DISPLAY names the server; WINDOW is the client window's id):
  x11_probe.py frames WINDOW [--press KEY] [--below Y] [--quiet SECONDS]
                  [--limit SECONDS]
      Presses KEY (through XTEST; default: no key), then records every update
      of the window's contents (DAMAGE) that reaches below row Y (default 0:
      all of them) until none has come for SECONDS (default 1). Prints "updates N", "span_ms", "rate_per_s",
      "longest_gap_ms" and, with --press, "first_ms" (press to first update).
      Times between updates are the server's own (to the millisecond), and
      damage reports less than 2 ms apart are one update: one repaint may
      reach the server as several requests. The time to the first update is
      this process's, from the press to the damage report's arrival.
  x11_probe.py ping WINDOW
      Sends _NET_WM_PING as a window manager does and prints "ping_ms" when
      the answer arrives (or "ping_ms none" after 2 s).
  x11_probe.py cover WINDOW X Y W H [--after MS]
      Maps a magenta window over the client rectangle (X, Y, W, H), waits for
      the program to see it, unmaps it and, MS (default 50) milliseconds
      later, reads that rectangle of the screen back. Prints "covered_pixels
      N": how many of its pixels still show the magenta window.
  x11_probe.py cursor WINDOW
      Prints the pointer's cursor as the server shows it (XFixes):
      "cursor_name NAME" ("none" for a cursor without a name, as the core
      font's) and "cursor_image DIGEST", a digest of its size, hot spot and
      pixels. WINDOW is not used.
  x11_probe.py theme_cursor WINDOW FILE
      Prints "theme_image DIGEST", as cursor_image digests a cursor, for
      each image of the Xcursor file FILE. WINDOW is not used.
Run with Debian's python3, which has python3-xlib.
"""

import argparse
import ctypes
import ctypes.util
import hashlib
import struct
import sys
import time

from Xlib import X, display, protocol
from Xlib.ext import damage, xtest
from Xlib import XK

GROUP_S = 0.002


def press(d, key):
    code = d.keysym_to_keycode(XK.string_to_keysym(key))
    if not code:
        sys.exit(f"x11_probe: no keycode for {key}")
    xtest.fake_input(d, X.KeyPress, code)
    xtest.fake_input(d, X.KeyRelease, code)
    d.flush()


def frames(d, window, args):
    key, quiet, limit, below = args.press, args.quiet, args.limit, args.below
    if not d.has_extension("DAMAGE"):
        sys.exit("x11_probe: the X server has no DAMAGE extension")
    d.damage_query_version()
    win = d.create_resource_object("window", window)
    win.damage_create(damage.DamageReportRawRectangles)
    d.sync()
    # Let what is already under way (the first paint) settle.
    drain_until_quiet(d, 0.3, 10)
    pressed = time.monotonic()
    if key:
        press(d, key)
    updates = []  # server times
    arrivals = []  # when each update reached this process
    last = pressed
    while True:
        now = time.monotonic()
        if now - pressed > limit:
            break
        if d.pending_events() == 0:
            if now - last > quiet and (updates or now - pressed > quiet + 2):
                break
            time.sleep(0.0002)
            continue
        event = d.next_event()
        if type(event).__name__ != "DamageNotify" or event.area.y + event.area.height <= below:
            continue
        t = time.monotonic()
        # The server's own time of the damage, in milliseconds: how late
        # this process reads its events does not count.
        server = event.timestamp / 1000
        if not updates or server - updates[-1] > GROUP_S:
            updates.append(server)
            arrivals.append(t)
        last = t
    gaps = [b - a for a, b in zip(updates, updates[1:])]
    span = updates[-1] - updates[0] if len(updates) > 1 else 0
    if "ONDARO_PROBE_GAPS" in __import__("os").environ:
        print("gaps_ms", " ".join(f"{g * 1000:.1f}" for g in gaps))
    print(f"updates {len(updates)}")
    print(f"span_ms {span * 1000:.1f}")
    print(f"rate_per_s {(len(updates) - 1) / span if span else 0:.1f}")
    print(f"longest_gap_ms {max(gaps) * 1000 if gaps else 0:.1f}")
    if key:
        print(f"first_ms {(arrivals[0] - pressed) * 1000 if arrivals else -1:.1f}")


def drain_until_quiet(d, quiet, limit):
    start = last = time.monotonic()
    while time.monotonic() - last < quiet and time.monotonic() - start < limit:
        while d.pending_events():
            d.next_event()
            last = time.monotonic()
        time.sleep(0.005)


def ping(d, window, args):
    root = d.screen().root
    # The answer goes to the root window for whoever listens to its
    # structure, as a window manager does.
    root.change_attributes(event_mask=X.StructureNotifyMask | X.SubstructureNotifyMask)
    win = d.create_resource_object("window", window)
    protocols = d.intern_atom("WM_PROTOCOLS")
    net_wm_ping = d.intern_atom("_NET_WM_PING")
    stamp = 4242
    event = protocol.event.ClientMessage(window=win, client_type=protocols,
                                         data=(32, [net_wm_ping, stamp, window, 0, 0]))
    sent = time.monotonic()
    win.send_event(event, event_mask=0)
    d.flush()
    while time.monotonic() - sent < 2:
        if d.pending_events() == 0:
            time.sleep(0.0002)
            continue
        e = d.next_event()
        if e.type == X.ClientMessage and e.client_type == protocols:
            fmt, data = e.data
            if data[0] == net_wm_ping and data[1] == stamp:
                print(f"ping_ms {(time.monotonic() - sent) * 1000:.1f}")
                return
    print("ping_ms none")


def cover(d, window, args):
    after = args.after / 1000
    x, y, w, h = args.x, args.y, args.w, args.h
    screen = d.screen()
    win = d.create_resource_object("window", window)
    origin = win.translate_coords(screen.root, 0, 0)
    left, top = -origin.x + x, -origin.y + y
    magenta = screen.default_colormap.alloc_color(0xFFFF, 0, 0xFFFF).pixel
    sheet = screen.root.create_window(left, top, w, h, 0, screen.root_depth, X.InputOutput,
                                      X.CopyFromParent, background_pixel=magenta,
                                      override_redirect=True)
    sheet.map()
    d.sync()
    time.sleep(0.3)
    sheet.unmap()
    d.sync()
    time.sleep(after)
    image = screen.root.get_image(left, top, w, h, X.ZPixmap, 0xFFFFFFFF)
    data = image.data
    covered = 0
    for i in range(0, len(data) - 3, 4):  # 32-bit pixels: blue, green, red, pad
        if data[i] == 0xFF and data[i + 1] == 0 and data[i + 2] == 0xFF:
            covered += 1
    print(f"covered_pixels {covered}")
    sheet.destroy()
    d.sync()


class CursorImage(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_short), ("y", ctypes.c_short),
        ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
        ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
        ("cursor_serial", ctypes.c_ulong),
        ("pixels", ctypes.POINTER(ctypes.c_ulong)),
        ("atom", ctypes.c_ulong),
        ("name", ctypes.c_char_p),
    ]


def cursor(d, window, args):
    # Through libXfixes: python3-xlib knows no cursor names.
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
    xfixes = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xfixes"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XFree.argtypes = [ctypes.c_void_p]
    xfixes.XFixesQueryVersion.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    dpy = x11.XOpenDisplay(None)
    if not dpy:
        sys.exit("x11_probe: cannot open the display")
    major, minor = ctypes.c_int(6), ctypes.c_int(0)
    xfixes.XFixesQueryVersion(dpy, ctypes.byref(major), ctypes.byref(minor))
    image = xfixes.XFixesGetCursorImage(dpy)
    if not image:
        sys.exit("x11_probe: no cursor image")
    c = image.contents
    digest = hashlib.sha1(f"{c.width}x{c.height}+{c.xhot}+{c.yhot}".encode())
    for i in range(c.width * c.height):
        digest.update((c.pixels[i] & 0xFFFFFFFF).to_bytes(4, "little"))
    print(f"cursor_name {c.name.decode() if c.name else 'none'}")
    print(f"cursor_image {digest.hexdigest()}")
    x11.XFree(image)
    x11.XCloseDisplay(dpy)


def theme_cursor(d, window, args):
    # Every image of an Xcursor file, at every size, as cursor_image digests
    # them: the images the server shows while the cursor is up.
    with open(args.file, "rb") as f:
        data = f.read()
    if data[:4] != b"Xcur":
        sys.exit(f"x11_probe: {args.file} is no Xcursor file")
    header, _version, count = struct.unpack_from("<III", data, 4)
    for i in range(count):
        kind, _size, position = struct.unpack_from("<III", data, header + 12 * i)
        if kind != 0xFFFD0002:  # an image
            continue
        width, height, xhot, yhot, _delay = struct.unpack_from("<IIIII", data, position + 16)
        digest = hashlib.sha1(f"{width}x{height}+{xhot}+{yhot}".encode())
        digest.update(data[position + 36:position + 36 + 4 * width * height])
        print(f"theme_image {digest.hexdigest()}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    window = {"type": lambda v: int(v, 0), "help": "the client window's id"}
    p = commands.add_parser("frames")
    p.add_argument("window", **window)
    p.add_argument("--press")
    p.add_argument("--below", type=int, default=0)
    p.add_argument("--quiet", type=float, default=1)
    p.add_argument("--limit", type=float, default=120)
    p.set_defaults(run=frames)
    p = commands.add_parser("ping")
    p.add_argument("window", **window)
    p.set_defaults(run=ping)
    p = commands.add_parser("cover")
    p.add_argument("window", **window)
    for name in ("x", "y", "w", "h"):
        p.add_argument(name, type=int)
    p.add_argument("--after", type=float, default=50)
    p.set_defaults(run=cover)
    p = commands.add_parser("cursor")
    p.add_argument("window", **window)
    p.set_defaults(run=cursor)
    p = commands.add_parser("theme_cursor")
    p.add_argument("window", **window)
    p.add_argument("file")
    p.set_defaults(run=theme_cursor)
    args = parser.parse_args()
    d = display.Display()
    args.run(d, args.window, args)
    d.close()


if __name__ == "__main__":
    main()

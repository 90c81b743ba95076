# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Reads weston's protocol log (weston-debug proto) for when a client's window
commits new contents, as the compositor received them.

Usage: wayland_commits.py LOG TITLE [--after EPOCH] [--below Y]
  Finds the toplevel whose title starts with TITLE and prints, for the
  commits of its surface that come after EPOCH (seconds since 1970, as
  `date +%s.%N` gives) and damage a part reaching below row Y of its buffer
  (default 0: every commit):
    found 1                   (or "found 0" when there is no such window yet)
    updates N
    span_ms, rate_per_s, longest_gap_ms
    first_ms                  from EPOCH to the first such commit
    last_epoch                when the last commit of the window came
The log's times are to the millisecond.
Run with Debian's python3.
"""

import argparse
import re
import time
from datetime import datetime

LINE = re.compile(r"^\[(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d+)\]\[proto\] client (\S+) rq (\S+)@(\d+)\.(\w+)\((.*)\)$")


def stamp(text):
    return datetime.strptime(text, "%Y-%m-%d %H:%M:%S.%f").timestamp()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("log")
    parser.add_argument("title")
    parser.add_argument("--after", type=float, default=0)
    parser.add_argument("--below", type=int, default=0)
    args = parser.parse_args()
    log, title, after, below = args.log, args.title, args.after, args.below

    surface_of_xdg = {}     # (client, xdg_surface id) -> wl_surface id
    xdg_of_toplevel = {}    # (client, xdg_toplevel id) -> xdg_surface id
    window = None           # (client, wl_surface id)
    damaged_below = False
    commits = []            # every commit of the window, with whether it counts
    with open(log, errors="replace") as f:
        for line in f:
            m = LINE.match(line.rstrip("\n"))
            if not m:
                continue
            when, client, interface, obj, request, params = m.groups()
            if interface == "xdg_wm_base" and request == "get_xdg_surface":
                ids = re.findall(r"@(\d+)", params)
                surface_of_xdg[(client, ids[0])] = ids[1]
            elif interface == "xdg_surface" and request == "get_toplevel":
                xdg_of_toplevel[(client, re.findall(r"@(\d+)", params)[0])] = obj
            elif interface == "xdg_toplevel" and request == "set_title" and window is None:
                if params.strip('"').startswith(title):
                    xdg = xdg_of_toplevel.get((client, obj))
                    window = (client, surface_of_xdg.get((client, xdg)))
            elif window and (client, obj) == window and interface == "wl_surface":
                if request == "damage_buffer" or request == "damage":
                    y, h = (int(v) for v in re.findall(r"-?\d+", params)[1::2][:2])
                    damaged_below |= y + h > below
                elif request == "commit":
                    commits.append((stamp(when), damaged_below))
                    damaged_below = False

    print(f"found {1 if window else 0}")
    counted = [t for t, ok in commits if ok and t >= after]
    gaps = [b - a for a, b in zip(counted, counted[1:])]
    span = counted[-1] - counted[0] if len(counted) > 1 else 0
    print(f"updates {len(counted)}")
    print(f"span_ms {span * 1000:.1f}")
    print(f"rate_per_s {(len(counted) - 1) / span if span else 0:.1f}")
    print(f"longest_gap_ms {max(gaps) * 1000 if gaps else 0:.1f}")
    print(f"first_ms {(counted[0] - after) * 1000 if counted else -1:.1f}")
    print(f"last_epoch {commits[-1][0] if commits else 0:.3f}")


if __name__ == "__main__":
    main()

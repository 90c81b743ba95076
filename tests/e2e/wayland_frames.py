# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Reads a Wayland client's own protocol log (WAYLAND_DEBUG=1 on its standard
error) for how its window's commits met the compositor's frame callbacks.

Usage: wayland_frames.py LOG [--after MS] [--from-mark TEXT] [--step-ms MS]
  For the surface that commits most, after MS (the log's own clock, in
  milliseconds), or after the first line that holds TEXT (a line the
  program writes to the same stream, such as "autostart: press"), prints:
    commits N                 commits of that surface
    early N                   commits made while a frame callback it asked
                              for with an earlier commit was not yet done
    shown N                   commits whose frame callback came
    median_gap_ms G           the median time between commits
    frames N                  that surface's frame callbacks the compositor
                              answered meanwhile (the frames it showed with
                              the surface's new content)
    one_per_frame F           the share of those frames answered by exactly
                              one commit before the next frame: where it
                              is near 1 every displayed frame advances the
                              picture by one frame's worth of steps
    within_one_step F         the share of gaps within one step (--step-ms)
                              of the median gap, when --step-ms is given
Run with Debian's python3.
"""

import argparse
import re
import statistics
from collections import Counter

LINE = re.compile(r"^\[\s*(\d+)\.(\d+)\]\s+(-> )?(\w+)@(\d+)\.(\w+)\((.*)\)\s*$")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("log")
    parser.add_argument("--after", type=float, default=0)
    parser.add_argument("--from-mark", default="")
    parser.add_argument("--step-ms", type=float, default=0)
    args = parser.parse_args()

    events = []  # (ms, request?, interface, id, message, params)
    marked = not args.from_mark
    with open(args.log, errors="replace") as f:
        for line in f:
            m = LINE.match(line.rstrip("\n"))
            if m:
                ms = int(m.group(1)) + int(m.group(2)) / 1000.0
                events.append((ms, bool(m.group(3)), m.group(4), m.group(5), m.group(6), m.group(7)))
                if not marked:
                    args.after = ms + 0.001  # nothing before the mark counts
            elif not marked and args.from_mark in line:
                marked = True
    if not marked:
        print("commits 0")
        return

    commits_of = Counter(obj for ms, req, iface, obj, msg, _ in events
                         if req and iface == "wl_surface" and msg == "commit" and ms >= args.after)
    if not commits_of:
        print("commits 0")
        return
    surface = commits_of.most_common(1)[0][0]

    pending = {}      # callback id -> the commit it was asked for with (its index, or None before --after)
    asked = []        # callbacks asked for since the last commit
    commits = []      # (ms, [callbacks asked with it])
    shown = 0         # commits whose frame callback came
    frame_times = []  # when the compositor answered one of the surface's frame callbacks
    early = 0
    for ms, req, iface, obj, msg, params in events:
        if req and iface == "wl_surface" and obj == surface and msg == "frame":
            ids = re.findall(r"wl_callback@(\d+)", params)
            asked.extend(ids)
        elif req and iface == "wl_surface" and obj == surface and msg == "commit":
            index = None
            if ms >= args.after:
                if pending:
                    early += 1
                index = len(commits)
                commits.append((ms, list(asked)))
            for cb in asked:
                pending[cb] = index
            asked = []
        elif not req and iface == "wl_callback" and msg == "done":
            if obj in pending:
                if pending.pop(obj) is not None:
                    shown += 1
                frame_times.append(ms)

    # Commits between one frame callback and the next, after the first
    # commit. (Other callbacks, such as wl_display.sync's, reuse the same
    # ids: only those the surface asked for with a commit are its frames.)
    frame_times = [ms for ms in frame_times if commits and ms >= commits[0][0]]
    per_frame = []
    for a, b in zip(frame_times, frame_times[1:]):
        per_frame.append(sum(1 for ms, _ in commits if a <= ms < b))
    # The last frames, after the run's last commit, have nothing to answer.
    while per_frame and per_frame[-1] == 0:
        per_frame.pop()
    gaps = [b[0] - a[0] for a, b in zip(commits, commits[1:])]
    print(f"commits {len(commits)}")
    print(f"early {early}")
    print(f"shown {shown}")
    print(f"frames {len(per_frame)}")
    if per_frame:
        print(f"one_per_frame {sum(1 for n in per_frame if n == 1) / len(per_frame):.3f}")
    if gaps:
        median = statistics.median(gaps)
        print(f"median_gap_ms {median:.1f}")
        print(f"longest_gap_ms {max(gaps):.1f}")
        if args.step_ms > 0:
            within = sum(1 for g in gaps if abs(g - median) <= args.step_ms)
            print(f"within_one_step {within / len(gaps):.3f}")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Reads the program's accessible tree over AT-SPI, as a screen reader does.

    atspi.py PID tree               the reachable controls as a table
    atspi.py PID value NAME EXPECT  waits until control NAME reports EXPECT
    atspi.py PID focused EXPECT     waits until the focused control is EXPECT
                                    ("ROLE 'NAME'")
    atspi.py PID time N             reads the whole tree N times, as "tree"
                                    does, without the client's cache, and
                                    prints each read's time in milliseconds

Each table row is one accessible object below the application, in tree
order: "ROLE | NAME | VALUE | STATES", nested objects indented by two
blanks, VALUE empty where the object reports none, STATES the ones a screen
reader speaks or that tell where the object is, in alphabetical order.
A wait gives up after 10 seconds with the last thing seen, status 1; no
application of process PID within 20 seconds is status 2.

Runs with Debian's python3 (python3-pyatspi), on the accessibility bus of the
D-Bus session in DBUS_SESSION_BUS_ADDRESS.
"""

import sys
import time

import pyatspi

# States that say what a control is and whether it is there; the rest
# (sensitive, opaque, ...) follow from these or vary with the toolkit.
STATES = {
    pyatspi.STATE_CHECKED: "checked",
    pyatspi.STATE_EDITABLE: "editable",
    pyatspi.STATE_ENABLED: "enabled",
    pyatspi.STATE_FOCUSABLE: "focusable",
    pyatspi.STATE_FOCUSED: "focused",
    pyatspi.STATE_READ_ONLY: "read-only",
    pyatspi.STATE_SHOWING: "showing",
    pyatspi.STATE_VISIBLE: "visible",
}


def find_application(pid, limit=20.0):
    end = time.monotonic() + limit
    while True:
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == pid and app.childCount > 0:
                    return app
            except Exception:  # an application that left meanwhile
                pass
        if time.monotonic() > end:
            print("no accessible application of process %d within %gs" % (pid, limit),
                  file=sys.stderr)
            sys.exit(2)
        time.sleep(0.1)


def value_of(obj):
    try:
        return "%g" % obj.queryValue().currentValue
    except NotImplementedError:
        return ""


def states_of(obj):
    held = obj.getState()
    return ",".join(sorted(name for s, name in STATES.items() if held.contains(s)))


def rows(obj, depth=0):
    for child in obj:
        if child is None:
            continue
        yield "%s%s | %s | %s | %s" % ("  " * depth, child.getRoleName(), child.name,
                                       value_of(child), states_of(child))
        yield from rows(child, depth + 1)


def walk(obj):
    for child in obj:
        if child is None:
            continue
        yield child
        yield from walk(child)


def wait_for(seen, expected, what):
    end = time.monotonic() + 10.0
    while True:
        now = seen()
        if now == expected:
            print(now)
            return
        if time.monotonic() > end:
            print("%s: %s, expected %s" % (what, now, expected), file=sys.stderr)
            sys.exit(1)
        time.sleep(0.05)


def main():
    pid, command, args = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    app = find_application(pid)
    if command == "tree":
        for row in rows(app):
            print(row)
    elif command == "value":
        name, expected = args

        def value():
            found = [o for o in walk(app) if o.name == name]
            return value_of(found[0]) if found else "no control named '%s'" % name

        wait_for(value, expected, "the value of '%s'" % name)
    elif command == "focused":
        (expected,) = args

        def focused():
            found = [o for o in walk(app) if o.getState().contains(pyatspi.STATE_FOCUSED)]
            return ", ".join("%s '%s'" % (o.getRoleName(), o.name) for o in found) or "nothing"

        wait_for(focused, expected, "the focus")
    elif command == "time":
        (reads,) = args
        for _ in range(int(reads)):
            app.clearCache()
            start = time.monotonic()
            count = sum(1 for _ in rows(app))
            print("read_ms %.1f objects %d" % ((time.monotonic() - start) * 1000, count), flush=True)
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Waits until a browser shows the page, as the platform's accessibility
interface has it: a loaded web document titled TITLE, no longer busy,
whose focused object is the push button BUTTON.

    page_has_focus.py PID TITLE BUTTON SECONDS

PID is the browser's process. Status 0 once so, 1 with what was seen last
when SECONDS pass first. Runs with Debian's python3 (python3-pyatspi), on
the accessibility bus of the D-Bus session in DBUS_SESSION_BUS_ADDRESS.
"""

import sys
import time

import pyatspi


def objects(obj):
    for child in obj:
        if child is not None:
            yield child
            yield from objects(child)


def look(pid, title, button):
    """What the browser shows, and whether it is the page with BUTTON focused."""
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is None or app.get_process_id() != pid:
                continue
            documents = [o for o in objects(app)
                         if o.getRole() == pyatspi.ROLE_DOCUMENT_WEB and o.name == title]
        except Exception:  # an object that went meanwhile
            return False, "a tree that changed while it was read"
        if not documents:
            return False, "no document titled '%s'" % title
        for document in documents:
            if document.getState().contains(pyatspi.STATE_BUSY):
                return False, "the document is still loading"
            focused = [o for o in objects(document) if o.getState().contains(pyatspi.STATE_FOCUSED)]
            if [(o.getRole(), o.name) for o in focused] == [(pyatspi.ROLE_PUSH_BUTTON, button)]:
                return True, "push button '%s' has the focus" % button
        return False, "focused: %s" % (", ".join("%s '%s'" % (o.getRoleName(), o.name) for o in focused)
                                        or "nothing")
    return False, "no accessible application of process %d" % pid


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    pid, title, button, limit = int(sys.argv[1]), sys.argv[2], sys.argv[3], float(sys.argv[4])
    end = time.monotonic() + limit
    while True:
        try:
            done, seen = look(pid, title, button)
        except Exception as e:  # the bus or the browser not up yet
            done, seen = False, str(e)
        if done:
            print(seen)
            return
        if time.monotonic() > end:
            sys.exit("after %gs: %s" % (limit, seen))
        time.sleep(0.2)


if __name__ == "__main__":
    main()

# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Asks the window manager to change a window's state, as its title bar's
buttons do (an EWMH _NET_WM_STATE message to the root window), or prints the
states the window has.

Usage: python3 wm_state.py WINDOW-ID add|remove maximized|fullscreen
       python3 wm_state.py WINDOW-ID show     (one line: the states, by name)
(DISPLAY names the server.)
"""

import sys

from Xlib import X, display
from Xlib.protocol import event

ACTIONS = {"remove": 0, "add": 1}
STATES = {
    "maximized": ["_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"],
    "fullscreen": ["_NET_WM_STATE_FULLSCREEN"],
}


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    d = display.Display()
    window = d.create_resource_object("window", int(sys.argv[1], 0))
    net_wm_state = d.intern_atom("_NET_WM_STATE")
    if sys.argv[2] == "show" and len(sys.argv) == 3:
        prop = window.get_full_property(net_wm_state, X.AnyPropertyType)
        names = [d.get_atom_name(a) for a in (prop.value if prop else [])]
        print(" ".join(n.removeprefix("_NET_WM_STATE_").lower() for n in names))
        return
    if len(sys.argv) != 4 or sys.argv[2] not in ACTIONS or sys.argv[3] not in STATES:
        sys.exit(__doc__)
    atoms = [d.intern_atom(n) for n in STATES[sys.argv[3]]] + [0]
    message = event.ClientMessage(
        window=window,
        client_type=net_wm_state,
        # action, first and second state, source: 1 = an application
        data=(32, [ACTIONS[sys.argv[2]], atoms[0], atoms[1], 1, 0]),
    )
    d.screen().root.send_event(
        message, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    d.sync()


if __name__ == "__main__":
    main()

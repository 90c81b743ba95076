#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs Orca, the screen reader, as a test needs it: speech on, but no
speech server, so that each utterance is only written to the debug log, as
a line "SPEECH OUTPUT: '...'".

    orca_speech.py LOG PREFERENCES-FOLDER

Orca's own launcher is not used: it refuses to start while any other Orca of
the same user runs (another test, or the desktop's), and with --replace it
kills them. Orca's settings are its defaults, read from and written to
PREFERENCES-FOLDER, a folder of the test's own. Orca serves the
accessibility bus of the D-Bus session in DBUS_SESSION_BUS_ADDRESS and ends
on SIGTERM. Runs with Debian's python3.
"""

import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    log, prefs = sys.argv[1:]
    from orca import debug
    debug.debugLevel = debug.LEVEL_INFO
    debug.eventDebugLevel = debug.LEVEL_OFF
    # Line by line, so that the test reads each utterance as it comes.
    debug.debugFile = open(log, "w", buffering=1, encoding="utf-8")
    from orca import orca, settings
    # No speech server, whatever is installed: a test must make no sound.
    settings.speechServerFactory = "no-speech-server"
    settings.speechFactoryModules = []
    manager = orca.getSettingsManager()
    manager.activate(prefs, {"enableSpeech": True, "speechServerFactory": "no-speech-server"})
    sys.path.insert(0, manager.getPrefsDir())
    sys.exit(orca.main())


if __name__ == "__main__":
    main()

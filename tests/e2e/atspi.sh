# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Helpers for end-to-end tests that read the window as a screen reader does,
# over AT-SPI. Source after lib.sh, before e2e_begin:
#
#   source "$(dirname "$0")/lib.sh"; source "$(dirname "$0")/atspi.sh"
#   e2e_atspi_session "$@"   # runs the script again in a D-Bus session of its own
#   e2e_begin "$@"; e2e_start_xvfb; e2e_atspi_environment
#   e2e_start_program; e2e_wait_window
#   e2e_atspi tree
#
# The session's bus starts the accessibility bus and its registry when the
# program first asks for them, and ends them with the script, so nothing is
# shared with the desktop or with other tests.

E2E_ATSPI_PY=$(dirname "${BASH_SOURCE[0]}")/atspi.py

# e2e_atspi_session ARGS: unless already done, runs this script again inside
# dbus-run-session, with the program told to offer its accessible tree.
e2e_atspi_session() {
    if [[ -z ${ONDARO_E2E_ATSPI_SESSION:-} ]]; then
        command -v dbus-run-session >/dev/null 2>&1 || e2e_skip "dbus-run-session is not installed (dbus)"
        command -v dbus-update-activation-environment >/dev/null 2>&1 \
            || e2e_skip "dbus-update-activation-environment is not installed (dbus)"
        [[ -x /usr/libexec/at-spi-bus-launcher ]] || e2e_skip "the accessibility bus is not installed (at-spi2-core)"
        /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || e2e_skip "pyatspi is not installed (python3-pyatspi)"
        ONDARO_E2E_ATSPI_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
    fi
    export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# e2e_atspi_environment: after e2e_start_xvfb. The accessibility bus that
# the session starts names its socket after the display, in the runtime
# folder; both are given to the session's services here, so that tests run
# side by side never share a socket.
e2e_atspi_environment() {
    XDG_RUNTIME_DIR=$E2E_WORK/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR" || e2e_fail "cannot make $XDG_RUNTIME_DIR"
    export XDG_RUNTIME_DIR
    dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR \
        || e2e_fail "cannot pass DISPLAY and XDG_RUNTIME_DIR to the D-Bus session"
}

# e2e_atspi COMMAND ARGS...: runs atspi.py for the program under test (see
# there): "tree", "value NAME EXPECTED", "focused EXPECTED".
e2e_atspi() { /usr/bin/python3 "$E2E_ATSPI_PY" "$E2E_PROGRAM_PID" "$@"; }

# e2e_expect_tree WHAT EXPECTED: the accessible tree is the table EXPECTED.
e2e_expect_tree() {
    local what=$1 expected seen
    expected=$(grep -v -e '^ *$' -e '^#' <<<"$2")
    seen=$(e2e_atspi tree) || e2e_fail "$what: cannot read the accessible tree"
    if [[ $seen != "$expected" ]]; then
        printf '%s\n' "$seen" >"$E2E_WORK/tree-$what.txt"
        e2e_fail "$what: the accessible tree differs from the expected one:
$(diff <(printf '%s\n' "$expected") <(printf '%s\n' "$seen"))"
    fi
    e2e_pass "$what: the accessible tree is, as expected,
$seen"
}

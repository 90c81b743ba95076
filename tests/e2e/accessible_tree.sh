#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A screen reader meets the window as it looks: read over AT-SPI, the window
# is a frame named "Ondaro" holding the picture, an image, and exactly the
# controls shown, each with a role and a name it can speak; the scroll bar is named after the pace it
# sets and reports its value; the caption boxes are labels with their shown
# text, Greek letters as Greek letters. The letters revealed by a run join
# the tree when they appear, and so does the notification that the run has
# ended.
source "$(dirname "$0")/lib.sh" || exit 2
source "$(dirname "$0")/atspi.sh" || exit 2
e2e_atspi_session "$@"
e2e_begin "$@"

# role | name | value | states, as atspi.py prints them.
readonly BEFORE_A_RUN='
frame | Ondaro |  | enabled,showing,visible
  image | Picture of a point turning on a circle and the sine curve it draws |  | enabled,focusable,showing,visible
  label | sine function |  | enabled,read-only,showing,visible
  label | complex number |  | enabled,read-only,showing,visible
  label | vector ( r, ) |  | enabled,read-only,showing,visible
  label | ϕ |  | enabled,read-only,showing,visible
  scroll bar | Pace, from fast at the left to slow at the right | 1 | enabled,focusable,showing,visible
  push button | Exit |  | enabled,focusable,showing,visible
  push button | Start |  | enabled,focusable,focused,showing,visible
  label | Please press button Start |  | enabled,read-only,showing,visible
  label | Ondaro |  | enabled,read-only,showing,visible'

readonly AFTER_A_RUN='
frame | Ondaro |  | enabled,showing,visible
  image | Picture of a point turning on a circle and the sine curve it draws |  | enabled,focusable,showing,visible
  label | sine function |  | enabled,read-only,showing,visible
  label | complex number |  | enabled,read-only,showing,visible
  label | y |  | enabled,read-only,showing,visible
  label | i |  | enabled,read-only,showing,visible
  label | t |  | enabled,read-only,showing,visible
  label | ϕ = ω |  | enabled,read-only,showing,visible
  label | vector ( r, ) |  | enabled,read-only,showing,visible
  label | ϕ |  | enabled,read-only,showing,visible
  label | ϕ |  | enabled,read-only,showing,visible
  label | ϕ |  | enabled,read-only,showing,visible
  scroll bar | Pace, from fast at the left to slow at the right | 2 | enabled,focusable,showing,visible
  push button | Exit |  | enabled,focusable,showing,visible
  push button | Start |  | enabled,focusable,focused,showing,visible
  label | Please press button Start |  | enabled,read-only,showing,visible
  label | Ondaro |  | enabled,read-only,showing,visible
  notification | The picture is finished. |  | enabled,showing,visible'

e2e_start_xvfb
e2e_atspi_environment
e2e_start_program
e2e_wait_window
# Without a window manager the window is active only once given the focus.
timeout 10 xdotool windowfocus --sync "$E2E_WIN" || e2e_fail "cannot focus window $E2E_WIN"
e2e_atspi focused "push button 'Start'" >/dev/null || e2e_fail "Start does not report the focus"
e2e_expect_tree before-a-run "$BEFORE_A_RUN"

# The scroll bar reports where the keys move it; the run then reveals the
# six letters, which join the tree in the order of the layout.
e2e_keys Tab Tab Right
e2e_atspi value "Pace, from fast at the left to slow at the right" 2 >/dev/null \
    || e2e_fail "the scroll bar does not report its new value"
e2e_pass "Tab, Tab, Right: the scroll bar reports the value 2"
e2e_click_start
e2e_wait_first_run_end 60 >/dev/null
e2e_expect_tree after-a-run "$AFTER_A_RUN"

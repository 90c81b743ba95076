#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# A blind user hears the page with a real screen reader, Orca, in a real
# browser window on an X display: Tab walks Start, Exit, the scroll bar and
# then the picture, which Orca speaks as an image with its name and what it
# shows, nothing yet before a run and the finished picture after one;
# pressing Start is announced, and so is the end of the run.
#
#   orca_reads_the_page.sh chromium|firefox
#
# The browser (ONDARO_CHROMIUM or ONDARO_FIREFOX names another binary) runs
# with its accessibility on, in a D-Bus session, on an Xvfb and with a
# profile of the test's own, and the keys come from xdotool. The page is
# ONDARO_PAGE. Each utterance is waited for up to ONDARO_E2E_SPEECH_LIMIT
# seconds (120 unless set). Skipped (77) where the browser, Orca or the page
# is missing.
browser=${1:-}
case $browser in
    chromium) binary=${ONDARO_CHROMIUM:-/usr/bin/chromium} ;;
    firefox) binary=${ONDARO_FIREFOX:-/usr/bin/firefox-esr} ;;
    *) echo "usage: $0 chromium|firefox" >&2; exit 2 ;;
esac
export ONDARO_TEST=${ONDARO_TEST:-web.orca_reads_the_page_in_$browser}
e2e=$(dirname "$0")/../e2e
source "$e2e/lib.sh" || exit 2
source "$e2e/atspi.sh" || exit 2
source "$e2e/orca.sh" || exit 2
E2E_NAME=orca_reads_the_page_in_$browser
[[ -x $binary ]] || e2e_skip "$binary is not installed"
[[ -n ${ONDARO_PAGE:-} && -f $ONDARO_PAGE ]] \
    || e2e_skip "the page is not built (${ONDARO_PAGE:-ONDARO_PAGE is not set}); web.page_is_built builds it"
e2e_atspi_session "$@"
e2e_begin "$binary"

# A browser starts slowly on a loaded machine: each utterance may take this
# long to come.
E2E_SPEECH_LIMIT=${ONDARO_E2E_SPEECH_LIMIT:-120}

e2e_start_xvfb 1024x768x24
# The pointer stays off the browser's window (1000 x 740 at the top left):
# with the display's focus following the pointer, the browser would take
# its window for active as soon as it is shown, and the focus given later
# would make it deactivate and activate the window, after which Orca may
# miss the next move of the focus.
xdotool mousemove 1020 764 || e2e_fail "xdotool cannot move the pointer"
e2e_atspi_environment
export GSETTINGS_BACKEND=memory
profile=$E2E_WORK/profile
mkdir "$profile" || e2e_fail "cannot make the browser's profile folder"
# A run at a steady pace of 1 ms a count lasts more than 4 s: time for Orca
# to speak the start before the end comes.
url="file://$(readlink -f "$ONDARO_PAGE")?steady-pace=1ms"
case $browser in
    chromium)
        args=(--user-data-dir="$profile" --no-first-run --no-default-browser-check --disable-gpu
            --test-type --disable-background-networking --disable-component-update
            --host-resolver-rules='MAP * ~NOTFOUND'
            --force-renderer-accessibility --window-position=0,0 --window-size=1000,740 --app="$url")
        # Chromium's sandbox needs user namespaces that root may not use.
        ((EUID == 0)) && args=(--no-sandbox "${args[@]}")
        export ACCESSIBILITY_ENABLED=1
        ;;
    firefox)
        # No first-run pages, and no network: every connection goes to a
        # proxy that is not there.
        cat >"$profile/user.js" <<'EOF'
user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.startup.page", 0);
user_pref("browser.newtab.preload", false);
user_pref("browser.newtabpage.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("startup.homepage_welcome_url", "");
user_pref("startup.homepage_welcome_url.additional", "");
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("network.proxy.type", 1);
user_pref("network.proxy.http", "127.0.0.1");
user_pref("network.proxy.http_port", 9);
user_pref("network.proxy.share_proxy_settings", true);
user_pref("network.proxy.allow_hijacking_localhost", true);
EOF
        args=(--no-remote --profile "$profile" --width 1000 --height 740 "$url")
        export GNOME_ACCESSIBILITY=1
        ;;
esac
e2e_start_program "${args[@]}"

# The browser's window, once shown.
e2e_allow "$E2E_SPEECH_LIMIT"
start=$(e2e_now)
until E2E_WIN=$(xdotool search --onlyvisible --pid "$E2E_PROGRAM_PID" --name '^Ondaro' 2>/dev/null | head -n1) \
    && [[ -n $E2E_WIN ]]; do
    e2e_alive "$E2E_PROGRAM_PID" || e2e_fail "$browser ended: $(tail -n3 "$E2E_WORK/program.log" | tr '\n' ' ')"
    (($(echo "$(e2e_since "$start") > $E2E_SPEECH_LIMIT" | bc))) \
        && e2e_fail "no window of $browser titled 'Ondaro' was shown within ${E2E_SPEECH_LIMIT}s"
    sleep 0.1
done
e2e_log "$browser's window $E2E_WIN is shown"

# Without a window manager the window is active only once given the focus.
timeout 10 xdotool windowfocus --sync "$E2E_WIN" || e2e_fail "cannot focus window $E2E_WIN"
# The page gives Start the focus once its window is shown. Orca comes once
# the page has loaded, as it comes to a browser already open, and presents
# the window and its focus; what it says of a page that loads meanwhile
# depends on when the page takes the focus.
e2e_allow "$E2E_SPEECH_LIMIT"
seen=$(/usr/bin/python3 "$(dirname "$0")/page_has_focus.py" "$E2E_PROGRAM_PID" Ondaro Start "$E2E_SPEECH_LIMIT" 2>&1) \
    || e2e_fail "$browser does not show the page with Start focused: $seen"
e2e_pass "$browser shows the page: $seen"
e2e_start_orca
e2e_expect_speech "Orca comes to the page" "Start push button."

# keys KEY...: types the keys into the window, which keeps the focus (it is
# not given again before each key, as e2e_keys does).
keys() { xdotool key "$@" || e2e_fail "xdotool cannot type $*"; }

keys Tab
e2e_expect_speech "Tab on Start" "Exit push button."
keys Tab
e2e_expect_speech "Tab on Exit" "Pace, from fast at the left to slow at the right horizontal scroll bar 1."
keys Tab
e2e_expect_speech "Tab on the scroll bar, before a run" "$E2E_PICTURE_NAME image." "$E2E_PICTURE_BLANK"
keys shift+Tab shift+Tab shift+Tab
e2e_expect_speech "Shift+Tab back to Start" "Start push button."

keys space
e2e_expect_speech "Space on Start" "$E2E_RUN_STARTED" "$E2E_RUN_ENDED"

keys Tab Tab Tab
e2e_expect_speech "Tab to the picture, after the run" "$E2E_PICTURE_NAME image." "$E2E_PICTURE_FINISHED"

// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dom.h"

#include <emscripten.h>

#include <cstdlib>

// Each function hands its arguments to the page's face (web/page/face.js).
// Strings travel as UTF-8 in the program's memory.

// clang-format off
EM_JS(void, js_create_window, (const char* name, const char* caption, int width, int height, const char* background,
    const char* color, const char* fonts, int fontPixels), {
    ondaroPage.createWindow({ name: UTF8ToString(name), caption: UTF8ToString(caption), width: width, height: height,
        background: UTF8ToString(background), color: UTF8ToString(color), fonts: UTF8ToString(fonts),
        fontPixels: fontPixels });
});

// The strings come as pointers into the program's memory and are decoded before the page's face is
// called, so the page gets strings of its own. visible crosses as an int, and !! makes it a
// JavaScript boolean again.
EM_JS(void, js_create_control, (const char* kind, const char* name, const char* container, const char* text,
    int left, int top, int width, int height, int visible, int stackOrder, const char* fonts, int fontPixels,
    int fontWeight, const char* background, int min, int max, int value, const char* accessibleName), {
    ondaroPage.createControl({ kind: UTF8ToString(kind), name: UTF8ToString(name),
        container: UTF8ToString(container), text: UTF8ToString(text), left: left, top: top, width: width,
        height: height, visible: !!visible, stackOrder: stackOrder, fonts: UTF8ToString(fonts),
        fontPixels: fontPixels, fontWeight: fontWeight, background: UTF8ToString(background), min: min, max: max,
        value: value, accessibleName: UTF8ToString(accessibleName) });
});

EM_JS(void, js_set_text, (const char* name, const char* text), {
    ondaroPage.setText(UTF8ToString(name), UTF8ToString(text));
});
EM_JS(void, js_set_visible, (const char* name, int visible), {
    ondaroPage.setVisible(UTF8ToString(name), !!visible);
});
EM_JS(void, js_set_position, (const char* name, int left, int top), {
    ondaroPage.setPosition(UTF8ToString(name), left, top);
});
EM_JS(void, js_set_checked, (const char* name, int checked), {
    ondaroPage.setChecked(UTF8ToString(name), !!checked);
});
EM_JS(void, js_set_scroll_value, (const char* name, int value), {
    ondaroPage.setScrollValue(UTF8ToString(name), value);
});
EM_JS(void, js_focus, (const char* name), { ondaroPage.focus(UTF8ToString(name)); });
EM_JS(void, js_show_window, (int shown), { ondaroPage.showWindow(!!shown); });
EM_JS(void, js_narrate_picture, (const char* name, const char* tabAfter, const char* blank, const char* drawing,
    const char* finished, const char* runStarted, const char* runEnded), {
    ondaroPage.narratePicture({ name: UTF8ToString(name), tabAfter: UTF8ToString(tabAfter),
        blank: UTF8ToString(blank), drawing: UTF8ToString(drawing), finished: UTF8ToString(finished),
        runStarted: UTF8ToString(runStarted), runEnded: UTF8ToString(runEnded) });
});
EM_JS(void, js_run_started, (), { ondaroPage.runStarted(); });
EM_JS(double, js_picture_ratio, (), { return ondaroPage.pictureRatio(); });
EM_JS(void, js_size_canvas, (int width, int height, double ratio), { ondaroPage.sizeCanvas(width, height, ratio); });
EM_JS(int, js_ratio_change_waits, (), { return ondaroPage.takeRatioChange(); });
// rgba arrives as a plain number, the byte offset of the first pixel in HEAPU8. No pixel is copied
// here, and HEAPU8 is looked up at each call because growing the memory can replace that view.
EM_JS(void, js_put_pixels, (const void* rgba, int stride, int x, int y, int width, int height), {
    ondaroPage.putPixels(HEAPU8, rgba, stride, x, y, width, height);
});
EM_JS(void, js_hold_input, (int hold), { ondaroPage.holdInput(!!hold); });
EM_JS(int, js_take_held, (), { return ondaroPage.takeHeld(); });
EM_JS(void, js_deliver_held, (), { ondaroPage.deliverHeld(); });
EM_JS(int, js_turn_due, (), { return ondaroPage.turnDue(); });
// handleSleep unwinds the C++ stack and lets the browser run. wakeUp later rewinds the stack by
// entering this function again, and this time handleSleep returns at once without calling its
// callback.
EM_JS(void, js_yield, (), {
    Asyncify.handleSleep(function(wakeUp) { ondaroPage.yieldToBrowser(ondaroPage.asleep(wakeUp)); });
});
// The deadline is in milliseconds on the scale of performance.now, the one PageClock reads.
EM_JS(void, js_wait_until, (double deadline), {
    Asyncify.handleSleep(function(wakeUp) { ondaroPage.waitUntil(deadline, ondaroPage.asleep(wakeUp)); });
});
EM_JS(double, js_frame_interval, (), { return ondaroPage.frameInterval(); });
EM_JS(double, js_last_frame, (), { return ondaroPage.lastFrame(); });
// The body runs from its top a second time when the sleep ends, so whatever stands before
// handleSleep must bear repeating; here that is only the decoding. The dialog is opened inside the
// callback, which runs once.
EM_JS(void, js_show_message, (const char* title, const char* text), {
    var t = UTF8ToString(title);
    var m = UTF8ToString(text);
    Asyncify.handleSleep(function(wakeUp) { ondaroPage.showMessage(t, m, ondaroPage.asleep(wakeUp)); });
});
EM_JS(void, js_ended, (), { ondaroPage.ended(); });
EM_JS(void, js_failed, (const char* message), { ondaroPage.failed(UTF8ToString(message)); });
// The page's address without its options, when a web server serves it;
// empty when it is opened from a file or anything else.
EM_JS(char*, js_own_address, (), {
    var l = window.location;
    var a = l.protocol === 'http:' || l.protocol === 'https:' ? l.origin + l.pathname : "";
    var size = lengthBytesUTF8(a) + 1;
    var p = _malloc(size);
    stringToUTF8(a, p, size);
    return p;
});
// lengthBytesUTF8 leaves out the closing zero byte, hence the + 1: "a=é" has 3 characters but 4
// bytes, so 5 are allocated. The block belongs to the caller, who must free it.
EM_JS(char*, js_address_query, (), {
    var q = ondaroPage.addressQuery();
    var size = lengthBytesUTF8(q) + 1;
    var p = _malloc(size);
    stringToUTF8(q, p, size);
    return p;
});
// clang-format on

namespace web {

void createWindow(const std::string& name, const std::string& caption, int width, int height,
    const std::string& background, const std::string& color, const std::string& fontFamilies, int fontPixels)
{
    js_create_window(name.c_str(), caption.c_str(), width, height, background.c_str(), color.c_str(),
        fontFamilies.c_str(), fontPixels);
}

void createControl(const ControlElement& e)
{
    // The arguments are matched by position alone, and the runs of ints and strings would still
    // compile with two of them swapped; keep the order in step with js_create_control.
    js_create_control(e.kind.c_str(), e.name.c_str(), e.container.c_str(), e.text.c_str(), e.left, e.top, e.width,
        e.height, e.visible, e.stackOrder, e.fontFamilies.c_str(), e.fontPixels, e.fontWeight, e.background.c_str(),
        e.min, e.max, e.value, e.accessibleName.c_str());
}

void setText(const std::string& name, const std::string& text) { js_set_text(name.c_str(), text.c_str()); }
void setVisible(const std::string& name, bool visible) { js_set_visible(name.c_str(), visible); }
void setPosition(const std::string& name, int left, int top) { js_set_position(name.c_str(), left, top); }
void setChecked(const std::string& name, bool checked) { js_set_checked(name.c_str(), checked); }
void setScrollValue(const std::string& name, int value) { js_set_scroll_value(name.c_str(), value); }
void focusControl(const std::string& name) { js_focus(name.c_str()); }
void showWindow(bool shown) { js_show_window(shown); }

void narratePicture(const std::string& name, const std::string& tabAfter, const std::string& blank,
    const std::string& drawing, const std::string& finished, const std::string& runStarted,
    const std::string& runEnded)
{
    js_narrate_picture(name.c_str(), tabAfter.c_str(), blank.c_str(), drawing.c_str(), finished.c_str(),
        runStarted.c_str(), runEnded.c_str());
}

// BrowserFace::serve calls this before its first yield in a round of handlers; busyChanged(true)
// arms it again for the next round.
void runStarted() { js_run_started(); }
// The page's number is passed on unchecked; PageView::devicePixelRatio puts 1 in place of a zero,
// negative or non-finite one.
double pictureRatio() { return js_picture_ratio(); }
void sizeCanvas(int deviceWidth, int deviceHeight, double ratio) { js_size_canvas(deviceWidth, deviceHeight, ratio); }
bool ratioChangeWaits() { return js_ratio_change_waits() != 0; }

// stride counts pixels, not bytes: for a part 10 wide and 3 high PageView::present passes 10, and
// the buffer holds 120 bytes. That buffer is reused by the next present and may move when it is
// resized, so the pointer is good only during the call.
void putPixels(const std::uint8_t* rgba, int stride, int x, int y, int width, int height)
{
    js_put_pixels(rgba, stride, x, y, width, height);
}

void holdInput(bool hold) { js_hold_input(hold); }
// Returns a count, not the input itself: for 3, resumed() queues three calls of deliverHeldInput,
// each run at its turn in the dispatcher.
int takeHeldInput() { return js_take_held(); }
void deliverHeldInput() { js_deliver_held(); }
// While the program is suspended here the page can call the exported functions, so the form's
// state may differ on return; BrowserFace::serve calls resumed() straight after.
void yieldToBrowser()
{
    // Given a turn less than a frame ago, the browser would only wait for
    // its next frame. (Asked here, not in js_yield: a yield ends by calling
    // js_yield again.)
    if (js_turn_due())
        js_yield();
}
void waitUntil(double deadline) { js_wait_until(deadline); }
// The order matters: the interval comes first, then the latest frame, both in milliseconds, which
// BrowserFace::frameTiming checks and turns into nanoseconds.
DisplayFrames displayFrames() { return { js_frame_interval(), js_last_frame() }; }
// Returns only once the page wakes the program. The caller's strings live through the wait, even
// temporaries as in BrowserFace::report, since its call has not ended.
void showMessage(const std::string& title, const std::string& text) { js_show_message(title.c_str(), text.c_str()); }
void ended() { js_ended(); }
void failed(const std::string& message) { js_failed(message.c_str()); }

std::string ownAddress()
{
    // For a page not served over http or https this is still an allocated block, holding just the
    // zero byte, so it is copied and freed like any other.
    char* address = js_own_address();
    std::string result(address);
    std::free(address);
    return result;
}

std::string addressQuery()
{
    char* query = js_address_query();
    std::string result(query);
    // Pairs with the _malloc in js_address_query; the text has been copied into result by now.
    std::free(query);
    return result;
}

} // namespace web


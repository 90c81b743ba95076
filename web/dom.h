// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The page's elements, as the C++ side of the browser face drives them. The
// functions are implemented in JavaScript by the page (web/page/face.js);
// only this face's files call them.

#include <cstdint>
#include <string>

namespace web {

struct ControlElement {
    std::string kind; // "label", "caption", "textbox", "button", "option", "frame", "hscroll"
    std::string name;
    std::string container; // empty: the window's client area
    std::string text;
    int left, top, width, height; // CSS pixels within the container
    bool visible;
    int stackOrder; // higher stands in front
    std::string fontFamilies; // a CSS font-family list
    int fontPixels;
    int fontWeight;
    std::string background; // a CSS colour; empty: the element's default
    int min, max, value; // scroll bars
    std::string accessibleName; // empty: its text
};

void createWindow(const std::string& name, const std::string& caption, int width, int height,
    const std::string& background, const std::string& color, const std::string& fontFamilies, int fontPixels);
// Appends a control; controls are appended in tab order, which is the order
// in which the page's keyboard and screen readers go through them.
void createControl(const ControlElement& element);
void setText(const std::string& name, const std::string& text);
void setVisible(const std::string& name, bool visible);
// Moves a control within its container, CSS pixels.
void setPosition(const std::string& name, int left, int top);
void setChecked(const std::string& name, bool checked);
void setScrollValue(const std::string& name, int value);
void focusControl(const std::string& name);

void showWindow(bool shown);

// The picture as screen readers get it: an image named `name`, read after
// the control `tabAfter`, described as blank until a run, then as being
// drawn and as finished; a run's start and end are announced.
void narratePicture(const std::string& name, const std::string& tabAfter, const std::string& blank,
    const std::string& drawing, const std::string& finished, const std::string& runStarted,
    const std::string& runEnded);
// A run has begun: a round of handlers that lets the browser run.
void runStarted();

// The canvas under the controls: device pixels a window pixel (the screen's
// device pixel ratio times the factor the page fits the window by), its size
// in device pixels at `ratio`, and a rectangle of RGBA pixels (row length
// `stride` pixels) to show now.
double pictureRatio();
void sizeCanvas(int deviceWidth, int deviceHeight, double ratio);
// Whether the picture's ratio changed while a handler waited, since last
// asked.
bool ratioChangeWaits();
void putPixels(const std::uint8_t* rgba, int stride, int x, int y, int width, int height);

// While a handler runs, the page holds the user's input until the program
// runs again and takes it (takeHeldInput); what it did not take, the page
// hands over, in order, once no handler runs any more.
void holdInput(bool hold);
// The user's actions the page held while the program waited, taken into
// the program's queue: how many. Delivered one by one, in order
// (deliverHeldInput), each as if it came then.
int takeHeldInput();
void deliverHeldInput();
// Lets the browser run (paint, timers, frames), no user input, and comes
// back as soon as it has.
void yieldToBrowser();
// Lets the browser run until `deadline` (performance.now's time,
// milliseconds) has passed: until the display's first frame at or after it.
void waitUntil(double deadline);
// The display's frames as the browser shows them: the refresh period,
// measured, and the latest frame's time (performance.now's, 0 when none
// was seen yet), milliseconds.
struct DisplayFrames {
    double interval;
    double last;
};
DisplayFrames displayFrames();
// A modal message; the page goes on once the user acknowledges it.
void showMessage(const std::string& title, const std::string& text);
// No window is left: the page says so and how to start again.
void ended();
// The program could not start: the page shows `message` instead of the window.
void failed(const std::string& message);
// The page's address when a web server serves it (http or https), without
// its options; empty otherwise.
std::string ownAddress();
// The page's address options ("steady-pace=5us&..."), without the "?".
std::string addressQuery();

} // namespace web

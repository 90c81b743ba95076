// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/drawing/geometry.h"
#include "core/forms/runtime_error.h"
#include "core/pace/clock.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace rt {

class Control;
class Form;
class Picture;

// The properties of a control that handlers may change and a face shows.
enum class Property { Text, Visible, Position, Value };

// What a face shows of one form: its window, its controls and its picture.
// The form tells it what changed when the frame clock says so: outside a
// handler at once, during one with each present, the controls' changes
// first, and hands it the picture to show with each part that changed. The
// view shows what it is handed and reads the pixels nowhere else; it never
// changes the form itself, but hands the user's actions to it
// (Form::click, changeValue, editText, requestClose) and the screen's
// ratio (Form::setDevicePixelRatio).
class FormView {
public:
    virtual ~FormView() = default;

    virtual void changed(const Control& control, Property property) = 0;
    // Load shows the window with the picture as it stands, and gives the
    // focus to the first control in tab order that can take it; Unload
    // hides it.
    virtual void shown(bool shown, const Picture& picture) = 0;
    // Shows this part of the picture (in pixels of the window) now: the
    // frame clock has decided that it is time.
    virtual void present(const Picture& picture, const PixelRect& pixels) = 0;
    // The same for what changed in parts apart from each other: a view that
    // copies pixels copies those alone; by default, what holds them all.
    virtual void presentParts(const Picture& picture, const std::vector<PixelRect>& parts)
    {
        PixelRect all;
        for (const PixelRect& part : parts)
            all = all.united(part);
        present(picture, all);
    }
    // Shows this part of the picture when the window system next paints.
    virtual void invalidate(const Picture& picture, const PixelRect& pixels) = 0;
    // Device pixels per pixel of the window, on the screen the window is on.
    virtual double devicePixelRatio() const = 0;
    // The platform's foreground colour of a window, the pen colour of shapes
    // drawn without one until a handler sets another.
    virtual std::uint32_t defaultForeColor() const = 0;
};

// How a face's display takes frames.
struct FrameTiming {
    // The display's refresh period.
    std::chrono::nanoseconds interval { 16'666'667 };
    // Whether the display takes a frame only once it has shown the one
    // before (a window system's frame callbacks): the face then says when it
    // can take one (Face::frameOpen), the frame clock asks every millisecond
    // and presents only then.
    bool throttled = false;
    // Where the face sees the display's frames come (a browser's animation
    // frames), the time of the latest, on the face's clock: the frame
    // clock then presents just before each of the display's frames, one a
    // frame, instead of on a beat of its own.
    std::optional<Clock::time_point> lastFrame;
};

// A toolkit or a browser that shows the forms and serves the runtime.
class Face {
public:
    virtual ~Face() = default;

    virtual std::unique_ptr<FormView> createView(Form& form) = 0;
    virtual FrameTiming frameTiming() const = 0;
    // Where the display holds frames (FrameTiming::throttled): whether every
    // window shown can take one now, that is, has shown the last one it was
    // handed. The face learns of that as it is served.
    virtual bool frameOpen() const { return true; }
    // While a handler runs: lets the window system be served (repaints,
    // pings, frames shown, the accessibility bus) without letting the user
    // steer: the user's input made meanwhile goes to the dispatcher's queue
    // (Dispatcher::hold), not to the controls, and reaches them, in order,
    // once no handler runs.
    virtual void serve() = 0;
    // The time, and waits for it: while a handler runs, a wait serves the
    // window system as serve() does.
    virtual Clock& clock() = 0;
    // Reports a failed operation to the user and returns once they have
    // seen it; input made meanwhile is handled afterwards.
    virtual void report(const RuntimeError& error) = 0;
    // A handler starts with no handler running before it (true), or the last
    // waiting one has returned (false).
    virtual void busyChanged(bool busy) = 0;
    // No form is loaded and no handler runs: the program ends.
    virtual void allUnloaded() = 0;
};

} // namespace rt

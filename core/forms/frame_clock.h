// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/forms/face.h"
#include "core/pace/clock.h"

#include <chrono>
#include <functional>
#include <optional>

namespace rt {

// How what changed on the forms is to be shown.
enum class Showing {
    Now, // presented now
    WhenPainted, // left to the window system's next paint
};

// Told of each shape drawn, around it.
class ShapeWatch {
public:
    // `drew` says whether the shape changed a pixel.
    virtual void beforeShape() = 0;
    virtual void afterShape(bool drew) = 0;

protected:
    ~ShapeWatch() = default;
};

// The one clock that decides when drawing reaches the screen and when the
// window system is served while a handler runs:
// - a handler's first shape is presented at once, so that a press shows its
//   answer without waiting for a beat;
// - after that, what was drawn is presented once a frame of the display,
//   just before the first shape drawn in the new frame (so that a handler
//   that pauses between bursts of drawing is shown as it stood when it
//   paused) or during a wait of the pace;
// - at each frame the window system is served (repaints of uncovered parts,
//   the window manager's pings, the accessibility bus), the user's input
//   held in the dispatcher's queue;
// - where the display takes a frame only once it has shown the one before
//   (FrameTiming::throttled), the clock asks the face every millisecond
//   whether it can take one (Face::frameOpen) and presents only then: what
//   changed meanwhile waits in the forms, so that no frame goes out that
//   the display would not show. The first shape is not held back;
// - at the end of each handler, and before its error is reported, what it
//   drew is presented, or, where the display cannot take a frame then,
//   left to the window system's paint at its next one;
// - a change of a control travels with the frame that carries the picture:
//   while a handler runs it waits for the next present;
// - drawing and changes outside a handler are left to the window system's
//   next paint.
// - where the face sees the display's frames (FrameTiming::lastFrame), the
//   frames fall on the display's, taken afresh from the face at every
//   frame: drawing that runs on is shown at the first shape after each of
//   them, and a wait wakes for one a quarter of a refresh before it (the
//   face wakes it at the display's frame, which may come a little early),
//   so that each present is on the screen at that frame and none shares
//   one with another;
// It shows through the function it is given, which hands each form's
// changes (the picture's rectangle, the controls' new state) to its view.
//
// Its time is the face's clock. It is itself the clock that what a handler
// runs besides shapes is handed (the count-down): each reading of it during
// a handler is a moment at which a frame whose time came is shown, so that
// a stretch with no shape is seen as time passing, and a frame due in it
// comes before the next shape. Waits on it serve and present at every frame.
class FrameClock : public Clock, public ShapeWatch {
public:
    using Show = std::function<void(Showing)>;

    FrameClock(Face& face, Show show);

    void handlerStarted();
    void handlerEnded();
    // A handler failed: what it drew up to there is shown before the error
    // is reported.
    void beforeReport();
    // A control changed: outside a handler it is shown at once.
    void controlChanged();
    void beforeShape() override;
    void afterShape(bool drew) override;
    // The face's time; during a handler, a frame whose time came is shown
    // first.
    time_point now() override;
    // Waits until `deadline`, serving and presenting at every frame on the
    // way. Sleeps between frames, and spins only the last stretch, where a
    // sleep would overshoot: it never returns before the deadline.
    void sleepUntil(time_point deadline) override;

    // How close to a deadline a wait stops sleeping and spins.
    static constexpr std::chrono::microseconds SpinStretch { 50 };
    // Between shapes the clock is read about this often: where reading it
    // is a call into a browser it costs as much as a small shape, and a
    // frame a few small shapes late is not seen.
    static constexpr std::chrono::microseconds ReadEvery { 50 };
    // and at least once in this many shapes.
    static constexpr int MostShapesUnread = 32;

private:
    Clock& faceClock();
    void frame(time_point now);
    void show(Showing how);
    // Whether the display can take a frame now.
    bool frameCanBeTaken() const;
    // Now, or, where the display cannot take a frame, at its next one.
    Showing atTheEnd() const;
    // The time from one frame to the next.
    std::chrono::nanoseconds beat() const;
    // The time of the first frame after `now`.
    time_point nextBeat(time_point now) const;
    void takeTiming();

    Face& face_;
    Show show_;
    bool inHandler_ = false;
    time_point nextFrame_;
    std::chrono::nanoseconds interval_ {};
    bool throttled_ = false;
    // The display's latest frame, where the face sees them; how long before
    // the display's frame a wait takes the clock's (nextFrame_ is that
    // moment; drawing takes it at nextFrame_ + lead_, the display's).
    std::optional<time_point> displayFrame_;
    std::chrono::nanoseconds lead_ {};
    bool firstShape_ = false;
    // Shapes between two reads of the clock, and how many are left.
    int stride_ = 1;
    int unread_ = 0;
    time_point lastRead_;
};

} // namespace rt

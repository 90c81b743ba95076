// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/forms/face.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <vector>


namespace rt {

class DesktopView;

// The runtime's face on the desktop, over Qt Widgets: builds a window for
// each form, serves Qt's event loop while a handler runs (the user's input
// held in the dispatcher's queue), shows errors in a message box and ends the event loop when the
// last form is gone.
//
// Frames: a present repaints at once. On Wayland a window takes a frame
// only once the compositor has shown the one before (its frame callback,
// which Qt hands on as an update request): the face tells the frame clock
// when every window can, and the clock waits for it, so that no frame is
// committed that the compositor would never show.
class DesktopFace : public QObject, public Face {
public:
    DesktopFace();
    ~DesktopFace() override;


    std::unique_ptr<FormView> createView(Form& form) override;
    FrameTiming frameTiming() const override;
    bool frameOpen() const override;
    void serve() override;
    // The steady clock, whose waits are sleepUntil.
    Clock& clock() override { return clock_; }
    // While a handler runs, waits in the event loop, so that a frame
    // callback, a ping or an exposure is answered as it comes.
    void sleepUntil(std::chrono::steady_clock::time_point deadline);
    void report(const RuntimeError& error) override;
    void busyChanged(bool busy) override;
    void allUnloaded() override;

    // Adds a callback told when the program gets busy and when it is free
    // again: true when a round of handlers first serves the window system
    // (a handler that keeps drawing, a run), false when that round ends or
    // reports an error, which the user may then act on. Rounds that end
    // without serving it (a scroll bar's Change) tell nothing.
    void addBusyObserver(std::function<void(bool)> observer) { busyObservers_.push_back(std::move(observer)); }

    // Whether presents wait for the compositor's frames.
    bool holdsPresentsForFrames() const;

    // The views there are, as they are made and go.
    void viewMade(const DesktopView& view) { views_.push_back(&view); }
    void viewGone(const DesktopView& view) { std::erase(views_, &view); }

private:
    class SteadyClock : public Clock {
    public:
        explicit SteadyClock(DesktopFace& face) : face_(face) { }
        time_point now() override { return time_point(std::chrono::steady_clock::now().time_since_epoch()); }
        void sleepUntil(time_point deadline) override
        {
            using Steady = std::chrono::steady_clock;
            face_.sleepUntil(Steady::time_point(std::chrono::duration_cast<Steady::duration>(deadline.time_since_epoch())));
        }

    private:
        DesktopFace& face_;
    };

    SteadyClock clock_ { *this };
    bool busy_ = false;
    bool serving_ = false;
    bool served_ = false; // during the handlers of this round
    bool toldBusy_ = false;
    std::vector<std::function<void(bool)>> busyObservers_;
    std::vector<const DesktopView*> views_;

    void tellBusy(bool busy);
    // Marks the round as one that serves the window system.
    void serving();
    // What the window system is served for: a frame, a wait of the pace
    // until a deadline, or the report of an error.
    enum class Serve { Frame, Wait, Report };
    // The one place where the window system is served while a handler runs.
    void serveWindowSystem(Serve what, std::chrono::steady_clock::time_point until = {});

};

} // namespace rt

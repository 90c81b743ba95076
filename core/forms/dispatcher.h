// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/forms/face.h"
#include "core/forms/frame_clock.h"
#include "core/forms/runtime_error.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace rt {

// What the dispatcher keeps of each window it serves (a form): the window
// shows what changed when the frame clock says so, and says whether it is
// loaded, for the program ends once none is.
class Shown {
public:
    virtual void show(Showing how) = 0;
    virtual bool isLoaded() const = 0;

protected:
    ~Shown() = default;
};

// Delivers events to their handlers one at a time. An event raised while a
// handler runs waits, in order, until that handler returns. So does the
// user's input, which the face hands over (hold) while a handler runs: it is
// delivered to its window in turn, and the events it raises come before
// the input held after it. A RuntimeError,
// or anything else a handler throws, ends that handler alone and is handed
// to the reporter (the face, unless a test set its own); the program goes on
// with the next event. Its frame clock decides when drawing reaches the
// screen and when the window system is served.
class Dispatcher {
public:
    using Handler = std::function<void()>;
    using Reporter = std::function<void(const RuntimeError&)>;

    explicit Dispatcher(Face& face);

    void raise(Handler handler);
    // Input the user made while a handler ran, as the function that hands it
    // to its window: it is delivered once the handlers before it have run.
    void hold(std::function<void()> deliver);
    bool busy() const { return running_; }
    // Whether the user's input must be held now: a handler runs, and no held
    // input is being delivered.
    bool holdsInput() const { return running_ && !delivering_; }
    // Counts the handlers started so far: a new value, a new handler.
    std::uint64_t handlerNumber() const { return handlerNumber_; }

    Face& face() { return face_; }
    FrameClock& frameClock() { return clock_; }

    // Replaces the face's reporting of errors.
    void setReporter(Reporter reporter) { reporter_ = std::move(reporter); }
    // Replaces the face's ending of the program once no handler runs and no
    // form is loaded any more.
    void setOnAllUnloaded(std::function<void()> callback) { onAllUnloaded_ = std::move(callback); }

    void attach(Shown* shown);
    void detach(Shown* shown);

private:
    // A handler, or held input to deliver.
    struct Pending {
        std::function<void()> run;
        bool input = false;
    };

    void runPending();
    // Runs a handler, or delivers held input; what it throws is reported.
    void runGuarded(const std::function<void()>& run);
    void report(const RuntimeError& error);

    Face& face_;
    FrameClock clock_;
    bool running_ = false;
    bool delivering_ = false;
    // While held input is delivered: where the next event it raises goes.
    std::size_t raisedAt_ = 0;
    std::uint64_t handlerNumber_ = 0;
    std::deque<Pending> pending_;
    std::vector<Shown*> shown_;
    Reporter reporter_;
    std::function<void()> onAllUnloaded_;
};

} // namespace rt

// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/forms/dispatcher.h"

#include <algorithm>
#include <exception>
#include <new>

namespace rt {

Dispatcher::Dispatcher(Face& face)
    : face_(face), clock_(face, [this](Showing how) {
        for (Shown* shown : shown_)
            shown->show(how);
    })
{
}

void Dispatcher::raise(Handler handler)
{
    pending_.push_back(std::move(handler));
    if (!running_)
        runPending();
}

void Dispatcher::runPending()
{
    running_ = true;
    face_.busyChanged(true);
    while (!pending_.empty()) {
        Handler handler = std::move(pending_.front());
        pending_.pop_front();
        ++handlerNumber_;
        clock_.handlerStarted();
        // Whatever a handler throws ends it alone: it is reported and the
        // next event is handled.
        try {
            handler();
        } catch (const RuntimeError& error) {
            report(error);
        } catch (const std::bad_alloc&) {
            report(RuntimeError("Out of memory", "there is not enough memory to go on"));
        } catch (const std::exception& error) {
            report(RuntimeError("Internal error", error.what()));
        } catch (...) {
            report(RuntimeError("Internal error", "the handler threw something that is no exception"));
        }
        clock_.handlerEnded();
    }
    running_ = false;
    face_.busyChanged(false);

    const bool anyLoaded = std::any_of(shown_.begin(), shown_.end(), [](const Shown* s) { return s->isLoaded(); });
    if (!anyLoaded) {
        if (onAllUnloaded_)
            onAllUnloaded_();
        else
            face_.allUnloaded();
    }
}

void Dispatcher::report(const RuntimeError& error)
{
    // What the handler drew up to the failing call stays and is shown.
    clock_.beforeReport();
    try {
        if (reporter_)
            reporter_(error);
        else
            face_.report(error);
    } catch (...) {
        // A reporter that fails has nobody left to tell; the program goes on.
    }
}

void Dispatcher::attach(Shown* shown) { shown_.push_back(shown); }

void Dispatcher::detach(Shown* shown) { std::erase(shown_, shown); }

} // namespace rt

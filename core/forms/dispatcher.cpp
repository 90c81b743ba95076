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
    // An event that held input raises comes before the input held after it.
    if (delivering_)
        pending_.insert(pending_.begin() + static_cast<std::ptrdiff_t>(raisedAt_++), { std::move(handler), false });
    else
        pending_.push_back({ std::move(handler), false });
    if (!running_)
        runPending();
}

void Dispatcher::hold(std::function<void()> deliver)
{
    // With no handler running there is nothing to wait for.
    if (!running_) {
        deliver();
        return;
    }
    pending_.push_back({ std::move(deliver), true });
}

void Dispatcher::runPending()
{
    running_ = true;
    face_.busyChanged(true);
    while (!pending_.empty()) {
        Pending next = std::move(pending_.front());
        pending_.pop_front();
        if (next.input) {
            delivering_ = true;
            raisedAt_ = 0;
            runGuarded(next.run);
            delivering_ = false;
        } else {
            ++handlerNumber_;
            clock_.handlerStarted();
            runGuarded(next.run);
            clock_.handlerEnded();
        }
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

void Dispatcher::runGuarded(const std::function<void()>& run)
{
    // Whatever a handler throws ends it alone: it is reported and the next
    // event is handled.
    try {
        run();
    } catch (const RuntimeError& error) {
        report(error);
    } catch (const std::bad_alloc&) {
        report(RuntimeError("Out of memory", "there is not enough memory to go on"));
    } catch (const std::exception& error) {
        report(RuntimeError("Internal error", error.what()));
    } catch (...) {
        report(RuntimeError("Internal error", "the handler threw something that is no exception"));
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

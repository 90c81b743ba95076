#pragma once

#include "runtime_error.h"

#include <deque>
#include <functional>
#include <vector>

namespace rt {

class Form;

// Delivers events to their handlers one at a time on the GUI thread. An event
// raised while a handler runs waits, in order, until that handler returns.
// A RuntimeError, or anything else a handler throws, ends that handler alone
// and is handed to the reporter; the program goes on with the next event.
class Dispatcher {
public:
    using Handler = std::function<void()>;
    using Reporter = std::function<void(const RuntimeError&)>;

    Dispatcher();

    void raise(Handler handler);
    bool busy() const { return running_; }

    // Replaces the reporter (the default shows a message box).
    void setReporter(Reporter reporter) { reporter_ = std::move(reporter); }

    // Called once no handler runs and no form is loaded any more.
    void setOnAllUnloaded(std::function<void()> callback) { onAllUnloaded_ = std::move(callback); }

    // Adds a callback told when the program gets busy and when it is free
    // again: true when a round of handlers first serves the window system
    // (a handler that keeps drawing, a run), false when that round ends.
    // Rounds that end without serving it (a scroll bar's Change) tell
    // nothing.
    void addBusyObserver(std::function<void(bool)> observer) { busyObservers_.push_back(std::move(observer)); }

    // While a handler runs: lets the window system be served without
    // letting the user steer. Exposed windows are repainted, the window
    // manager's pings answered, the display connection flushed and its
    // buffers released, a screen reader's requests answered (a burst of
    // them at once, see serveWindowSystemWhileAsked); keys, buttons, the
    // pointer, the wheel and close requests wait, in order, until no
    // handler runs.
    void serveWindowSystem();

    void attach(Form* form);
    void detach(Form* form);

private:
    void runPending();
    void report(const RuntimeError& error);
    void presentAll();
    void busyChanged(bool busy);

    bool running_ = false;
    bool serving_ = false;
    bool served_ = false; // during the handlers of this round
    std::deque<Handler> pending_;
    std::vector<Form*> forms_;
    Reporter reporter_;
    std::function<void()> onAllUnloaded_;
    std::vector<std::function<void(bool)>> busyObservers_;
};

} // namespace rt

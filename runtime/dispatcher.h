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

    void attach(Form* form);
    void detach(Form* form);

private:
    void runPending();
    void report(const RuntimeError& error);
    void presentAll();

    bool running_ = false;
    std::deque<Handler> pending_;
    std::vector<Form*> forms_;
    Reporter reporter_;
    std::function<void()> onAllUnloaded_;
};

} // namespace rt

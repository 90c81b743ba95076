#include "dispatcher.h"

#include "accessibility.h"
#include "form.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>

#include <algorithm>

namespace rt {

namespace {

// Qt looks at the input it set aside while the window system was served only
// when the event loop is woken; this makes sure it looks now, even if
// nothing else arrives.
void wakeEventLoop()
{
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance())
        loop->wakeUp();
}

// Input made while the handler ran is still waiting. The message box's own
// event loop would deliver it to the windows the box blocks, and they would
// drop it. Delivered now, it reaches its controls, which hand it to the
// dispatcher, still busy: it is handled, in order, once the box is
// acknowledged. Timers wait for the event loop.
void deliverWaitingInput()
{
    wakeEventLoop();
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
}

void showError(const RuntimeError& error)
{
    deliverWaitingInput();
    const QString text = QString::fromStdString(error.operation()) + QStringLiteral(": ")
        + QString::fromStdString(error.what());
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
}

} // namespace

Dispatcher::Dispatcher() : reporter_(showError) { }

void Dispatcher::raise(Handler handler)
{
    pending_.push_back(std::move(handler));
    if (!running_)
        runPending();
}

void Dispatcher::runPending()
{
    running_ = true;
    while (!pending_.empty()) {
        Handler handler = std::move(pending_.front());
        pending_.pop_front();
        // Whatever a handler throws ends it alone: it is reported and the
        // next event is handled.
        try {
            handler();
        } catch (const RuntimeError& error) {
            report(error);
        } catch (const std::exception& error) {
            report(RuntimeError("Internal error", error.what()));
        } catch (...) {
            report(RuntimeError("Internal error", "the handler threw something that is no exception"));
        }
        presentAll();
    }
    running_ = false;
    if (served_) {
        served_ = false;
        busyChanged(false);
        wakeEventLoop();
    }

    const bool anyLoaded = std::any_of(forms_.begin(), forms_.end(), [](Form* f) { return f->isLoaded(); });
    if (!anyLoaded && onAllUnloaded_)
        onAllUnloaded_();
}

void Dispatcher::serveWindowSystem()
{
    if (!running_ || serving_)
        return;
    serving_ = true;
    if (!served_) {
        served_ = true;
        busyChanged(true);
    }
    serveWindowSystemWhileAsked();
    serving_ = false;
}

void Dispatcher::busyChanged(bool busy)
{
    for (const auto& observer : busyObservers_)
        observer(busy);
}

void Dispatcher::report(const RuntimeError& error)
{
    // What the handler drew up to the failing call stays and is shown.
    presentAll();
    // The run is over; the report waits for the user, who may act on it.
    if (served_) {
        served_ = false;
        busyChanged(false);
    }
    try {
        reporter_(error);
    } catch (...) {
        // A reporter that fails has nobody left to tell; the program goes on.
    }
}

void Dispatcher::presentAll()
{
    for (Form* form : forms_)
        form->present();
}

void Dispatcher::attach(Form* form) { forms_.push_back(form); }

void Dispatcher::detach(Form* form) { std::erase(forms_, form); }

} // namespace rt

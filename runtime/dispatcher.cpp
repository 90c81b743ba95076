#include "dispatcher.h"

#include "form.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>

#include <algorithm>

namespace rt {

namespace {

// Input made while the handler ran still waits in the window system's queue.
// The message box's own event loop would deliver it to the windows the box
// blocks, and they drop it. Delivered now, it reaches its controls, which
// hand it to the dispatcher, still busy: it is handled, in order, once the
// box is acknowledged. Timers wait for the event loop.
// Input set aside while the window system was served during the handler is
// delivered only when the event loop is woken, hence the wake-up first.
void deliverWaitingInput()
{
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance())
        loop->wakeUp();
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
        // Input set aside while the window system was served is delivered
        // when the event loop next looks for events; make sure it looks now,
        // even if nothing else arrives.
        served_ = false;
        if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance())
            loop->wakeUp();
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
    served_ = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    serving_ = false;
}

void Dispatcher::report(const RuntimeError& error)
{
    // What the handler drew up to the failing call stays and is shown.
    presentAll();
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

#include "dispatcher.h"

#include "form.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>

#include <algorithm>

namespace rt {

namespace {

void showError(const RuntimeError& error)
{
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
        try {
            handler();
        } catch (const RuntimeError& error) {
            // What the handler drew up to the failing call stays and is shown.
            presentAll();
            reporter_(error);
        } catch (const std::exception& error) {
            presentAll();
            reporter_(RuntimeError("Internal error", error.what()));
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

void Dispatcher::presentAll()
{
    for (Form* form : forms_)
        form->present();
}

void Dispatcher::attach(Form* form) { forms_.push_back(form); }

void Dispatcher::detach(Form* form) { std::erase(forms_, form); }

} // namespace rt

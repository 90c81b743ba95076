#include "desktop/desktop_face.h"

#include "core/forms/dispatcher.h"
#include "desktop/form_window.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>

#include <cmath>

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

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

} // namespace

DesktopFace::DesktopFace() = default;
DesktopFace::~DesktopFace() = default;

std::unique_ptr<FormView> DesktopFace::createView(Form& form)
{
    return std::make_unique<DesktopView>(*this, form);
}

FrameTiming DesktopFace::frameTiming() const
{
    FrameTiming timing;
    // The refresh rate of the primary screen (X11 reads it from RandR); 60 a
    // second where it is unknown or unlikely.
    double rate = 0;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        rate = screen->refreshRate();
    if (!(rate >= 20 && rate <= 500))
        rate = 60;
    timing.interval = std::chrono::nanoseconds(static_cast<std::int64_t>(std::llround(1e9 / rate)));
    timing.throttled = onWayland();
    return timing;
}

void DesktopFace::serve()
{
    if (serving_)
        return;
    serving_ = true;
    served_ = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    serving_ = false;
}

void DesktopFace::presented(QWidget& window)
{
    if (!onWayland() || !dispatcher_ || !dispatcher_->busy())
        return;
    if (QWindow* handle = window.windowHandle()) {
        if (watched_.insert(handle).second)
            handle->installEventFilter(this);
        awaiting_ = true;
        handle->requestUpdate();
    }
}

bool DesktopFace::eventFilter(QObject* watched, QEvent* event)
{
    // The compositor has shown the frame presented last: the next may go.
    if (event->type() == QEvent::UpdateRequest && awaiting_) {
        awaiting_ = false;
        if (dispatcher_)
            dispatcher_->frameClock().frameShown();
    }
    return QObject::eventFilter(watched, event);
}

void DesktopFace::report(const RuntimeError& error)
{
    // Input made while the handler ran is still waiting. The message box's own
    // event loop would deliver it to the windows the box blocks, and they would
    // drop it. Delivered now, it reaches its controls, which hand it to the
    // dispatcher, still busy: it is handled, in order, once the box is
    // acknowledged. Timers wait for the event loop.
    wakeEventLoop();
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
    const QString text = QString::fromStdString(error.operation()) + QStringLiteral(": ")
        + QString::fromStdString(error.what());
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
}

void DesktopFace::busyChanged(bool busy)
{
    if (busy || !served_)
        return;
    served_ = false;
    wakeEventLoop();
}

void DesktopFace::allUnloaded() { QCoreApplication::exit(0); }

} // namespace rt

// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/desktop_face.h"

#include "core/forms/dispatcher.h"
#include "desktop/accessibility.h"
#include "desktop/form_window.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <thread>

#include <sys/prctl.h>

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

} // namespace

DesktopFace::DesktopFace()
{
    // Sleeps of the steady pace end within microseconds of their deadline,
    // not the default 50 us late, so that little of a wait needs spinning.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}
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
    timing.throttled = holdsPresentsForFrames();
    return timing;
}

bool DesktopFace::holdsPresentsForFrames() const
{
    // Asked of the application, which exists only once the face is made.
    static const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    return wayland;
}

bool DesktopFace::frameOpen() const
{
    return std::all_of(views_.begin(), views_.end(), [](const DesktopView* view) { return view->frameOpen(); });
}

void DesktopFace::serve()
{
    if (serving_)
        return;
    serving();
    serveWindowSystem(Serve::Frame);
}

void DesktopFace::sleepUntil(std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono;
    if (!busy_ || serving_) {
        std::this_thread::sleep_until(deadline);
        return;
    }
    serving();
    serveWindowSystem(Serve::Wait, deadline);
    std::this_thread::sleep_until(deadline);
}

void DesktopFace::serveWindowSystem(Serve what, std::chrono::steady_clock::time_point until)
{
    using namespace std::chrono;
    switch (what) {
    case Serve::Frame:
        // Repaints, pings, frames shown and the accessibility bus; the
        // user's input goes to the dispatcher's queue (DesktopView).
        serving_ = true;
        serveWindowSystemWhileAsked();
        serving_ = false;
        return;
    case Serve::Wait: {
        // Qt's timers count whole milliseconds: the event loop is left a
        // little early, and the rest slept by the caller. A wait too short
        // for that is slept alone.
        if (until - steady_clock::now() < 2ms)
            return;
        serving_ = true;
        QTimer wake;
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        for (;;) {
            const auto left = duration_cast<milliseconds>(until - steady_clock::now());
            if (left < 2ms)
                break;
            wake.start(static_cast<int>(std::min<milliseconds::rep>(left.count() - 1, 1000)));
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        serving_ = false;
        return;
    }
    case Serve::Report:
        // Input made while the handler ran that Qt has not yet handed on
        // is taken now, into the dispatcher's queue: the message box's own
        // event loop would deliver it to the windows the box blocks, and
        // they would drop it. It is handled, in order, once the box is
        // acknowledged. Timers wait for the event loop.
        wakeEventLoop();
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        return;
    }
}

void DesktopFace::serving()
{
    served_ = true;
    if (!toldBusy_)
        tellBusy(true);
}

void DesktopFace::tellBusy(bool busy)
{
    toldBusy_ = busy;
    for (const auto& observer : busyObservers_)
        observer(busy);
}

void DesktopFace::report(const RuntimeError& error)
{
    // The run is over; the report waits for the user, who may act on it.
    if (toldBusy_)
        tellBusy(false);
    serveWindowSystem(Serve::Report);
    const QString text = QString::fromStdString(error.operation()) + QStringLiteral(": ")
        + QString::fromStdString(error.what());
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
}

void DesktopFace::busyChanged(bool busy)
{
    busy_ = busy;
    if (busy || !served_)
        return;
    served_ = false;
    if (toldBusy_)
        tellBusy(false);
    wakeEventLoop();
}

void DesktopFace::allUnloaded() { QCoreApplication::exit(0); }

} // namespace rt

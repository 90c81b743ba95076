// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window_watch.h"

#include "core/forms/dispatcher.h"
#include "desktop/form_window.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdio>
#include <unistd.h>

namespace rt {

namespace {

class WindowWatch : public QAbstractNativeEventFilter {
public:
    explicit WindowWatch(Dispatcher& dispatcher) : dispatcher_(dispatcher) { }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const auto kind = static_cast<std::uint8_t>(event->response_type & ~0x80);
        if (kind != XCB_DESTROY_NOTIFY)
            return false;
        const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        auto* window = dynamic_cast<FormWindow*>(QWidget::find(destroyed->window));
        if (!window || destroyed->event != destroyed->window)
            return false;
        if (dispatcher_.busy()) {
            // A handler cannot be stopped halfway, and the program keeps
            // nothing that would need saving. _exit, not exit: the handler
            // and Qt are still in the middle of their work, and tearing down
            // the program's globals under them could crash.
            std::fflush(nullptr);
            _exit(0);
        }
        // As a close request: the form unloads, and the program ends.
        window->close();
        return false;
    }

private:
    Dispatcher& dispatcher_;
};

} // namespace

void watchWindowsOfForms(Dispatcher& dispatcher)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    static WindowWatch watch(dispatcher);
    QCoreApplication::instance()->installNativeEventFilter(&watch);
}

} // namespace rt

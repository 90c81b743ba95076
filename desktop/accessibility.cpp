// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/accessibility.h"

#include "core/forms/form.h"
#include "desktop/desktop_face.h"
#include "desktop/form_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QRect>
#include <QPen>
#include <QWidget>

#include <chrono>

namespace rt {

namespace {

// The picture's stand-in among the controls: it draws nothing of the picture
// (the window does, under it) but a focus frame while it has the focus.
class PictureWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!hasFocus())
            return;
        // An outline in the highlight colour, two pixels wide: the style's
        // own focus frame may tint the whole picture.
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }
};

// A message for screen readers, spoken when it is shown. It takes no room
// and draws nothing.
class NotificationWidget : public QWidget {
public:
    using QWidget::QWidget;
};

class RoleAccessible : public QAccessibleWidget {
public:
    RoleAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) { }
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object)
{
    if (auto* picture = dynamic_cast<PictureWidget*>(object))
        return new RoleAccessible(picture, QAccessible::Graphic);
    if (auto* notification = dynamic_cast<NotificationWidget*>(object))
        return new RoleAccessible(notification, QAccessible::Notification);
    return nullptr;
}

void installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
}

NotificationWidget* makeNotification(QWidget* window, const char* text)
{
    auto* notification = new NotificationWidget(window);
    notification->setGeometry(0, 0, 0, 0);
    notification->setAccessibleName(QString::fromUtf8(text));
    notification->setAttribute(Qt::WA_TransparentForMouseEvents);
    notification->hide();
    return notification;
}

// Shows `shown` (which a screen reader then speaks) and hides `hidden`.
void announce(NotificationWidget* shown, NotificationWidget* hidden)
{
    if (hidden)
        hidden->hide();
    if (shown) {
        shown->hide();
        shown->show();
    }
}

// Counts the requests of assistive technologies: Qt's D-Bus thread hands
// each to the GUI thread as a queued call.
class RequestCounter : public QObject {
public:
    using QObject::QObject;
    unsigned long count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MetaCall)
            ++count;
        return false;
    }
};

} // namespace

void narratePicture(DesktopView& view, const PictureNarration& narration)
{
    installFactory();
    QWidget* window = view.window();
    auto* picture = new PictureWidget(window);
    picture->setObjectName(QStringLiteral("picture"));
    view.place(picture, QRect(narration.left, narration.top, narration.width, narration.height));
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setFocusPolicy(Qt::TabFocus);
    picture->setAccessibleName(QString::fromUtf8(narration.name));
    picture->setAccessibleDescription(QString::fromUtf8(narration.blank));
    picture->lower();

    if (narration.tabAfter)
        QWidget::setTabOrder(view.widget(view.form().control(narration.tabAfter)), picture);

    QPointer<NotificationWidget> started = makeNotification(window, narration.runStarted);
    QPointer<NotificationWidget> ended = makeNotification(window, narration.runEnded);
    QPointer<PictureWidget> watched = picture;
    view.face().addBusyObserver(
        [started, ended, watched, drawing = QString::fromUtf8(narration.drawing),
            finished = QString::fromUtf8(narration.finished)](bool busy) {
            if (watched)
                watched->setAccessibleDescription(busy ? drawing : finished);
            if (busy)
                announce(started, ended);
            else
                announce(ended, started);
        });
}

void serveWindowSystemWhileAsked()
{
    using Clock = std::chrono::steady_clock;
    // The user's input comes too, and the views hand it to the dispatcher's
    // queue.
    constexpr QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents;
    if (!QAccessible::isActive()) {
        QCoreApplication::processEvents(flags);
        return;
    }
    // Owned by the application, so that a new application gets a new one.
    static QPointer<RequestCounter> counter;
    if (!counter) {
        counter = new RequestCounter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(counter);
    }
    // A request answered, the next comes within a round trip over the bus,
    // usually well within a millisecond; one that comes later waits for the
    // next frame. (Other queued calls count too: at worst they keep this
    // loop going for a millisecond.)
    constexpr auto Pause = std::chrono::milliseconds(1);
    constexpr auto Budget = std::chrono::milliseconds(6); // half a frame at 83 a second
    const Clock::time_point start = Clock::now();
    unsigned long seen = counter->count;
    QCoreApplication::processEvents(flags);
    if (counter->count == seen)
        return;
    Clock::time_point asked = Clock::now();
    for (Clock::time_point now = asked; now - start < Budget && now - asked < Pause; now = Clock::now()) {
        seen = counter->count;
        QCoreApplication::processEvents(flags);
        if (counter->count != seen)
            asked = Clock::now();
    }
}

} // namespace rt

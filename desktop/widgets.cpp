// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/widgets.h"

#include "desktop/form_window.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>

namespace rt {

// Gives buttons and scroll bars their own key handling, describes form windows and caption boxes
// to assistive technology, and reads the text a widget displays. Key presses are either handled
// here and accepted or passed to the Qt base class. For accessibility, installAccessibility
// registers one factory, which Qt then asks for an interface per object. That factory answers for
// two widget types and leaves the rest to Qt. The interfaces keep no copy of names or children but
// read them from the live widget at each query.
void CommandButtonWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Holding the key down clicks once: the repeats are accepted below without a click, so
        // they don't travel on to the parent either.
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void ScrollBarWidget::keyPressEvent(QKeyEvent* event)
{
    // Left and Right follow the picture, which a right-to-left layout mirrors.
    const bool mirrored = isRightToLeft();
    SliderAction action = SliderNoAction;
    switch (event->key()) {
    // In a right-to-left layout Right subtracts a step and Left adds one; Up and Down are never
    // mirrored.
    case Qt::Key_Right: action = mirrored ? SliderSingleStepSub : SliderSingleStepAdd; break;
    case Qt::Key_Left: action = mirrored ? SliderSingleStepAdd : SliderSingleStepSub; break;
    case Qt::Key_Down: action = SliderSingleStepAdd; break;
    case Qt::Key_Up: action = SliderSingleStepSub; break;
    case Qt::Key_PageDown: action = SliderPageStepAdd; break;
    case Qt::Key_PageUp: action = SliderPageStepSub; break;
    case Qt::Key_Home: action = SliderToMinimum; break;
    case Qt::Key_End: action = SliderToMaximum; break;
    // Returns before triggerAction, so the base class alone decides whether such a key is
    // accepted.
    default: QScrollBar::keyPressEvent(event); return;
    }
    triggerAction(action);
    event->accept();
}

namespace {

// The window: a frame, with only the controls a user can see as children.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) { }

    QString text(QAccessible::Text t) const override
    {
        // An accessible name set on the window wins; the window title serves only when the
        // program's display name is empty.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            const QString program = QGuiApplication::applicationDisplayName();
            return program.isEmpty() ? widget()->windowTitle() : program;
        }
        return QAccessibleWidget::text(t);
    }

    // Count, child and index all come from shownChildren, so they agree, but an index holds only
    // until a child is shown, hidden or restacked.
    int childCount() const override { return static_cast<int>(shownChildren().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> shown = shownChildren();
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown[index]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        // An interface whose object is no widget casts to nullptr, which is never in the list, so
        // the result is -1.
        return static_cast<int>(shownChildren().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    // Hidden controls (the hidden frame with its contents among them) are
    // left out: a screen reader has nothing to say about them.
    QList<QWidget*> shownChildren() const
    {
        QList<QWidget*> shown;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // Leaves out dialogs parented to the window. isHidden, unlike !isVisible, still counts
            // children while the window itself is not yet shown.
            if (w && !w->isWindow() && !w->isHidden())
                shown.append(w);
        }
        return shown;
    }
};

// A caption box: a label that says its text, never an editable field.
class CaptionAccessible : public QAccessibleWidget {
public:
    explicit CaptionAccessible(QLineEdit* box) : QAccessibleWidget(box, QAccessible::StaticText), box_(box) { }

    QString text(QAccessible::Text t) const override
    {
        // Line breaks and runs of spaces become single spaces: "  Total   sum " is read as "Total
        // sum".
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return box_->text().simplified();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = false;
        s.focusable = false;
        return s;
    }

private:
    QLineEdit* box_; // the widget: Qt deletes this interface with it
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object)
{
    if (auto* window = dynamic_cast<FormWindow*>(object))
        return new WindowAccessible(window);
    if (auto* caption = dynamic_cast<CaptionBoxWidget*>(object))
        return new CaptionAccessible(caption);
    // With nullptr Qt goes on to its other factories and its built-in interfaces.
    return nullptr;
}

} // namespace

void installAccessibility()
{
    // The static's initializer runs once, so repeated calls register the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
}

// A null widget fails every cast and gives an empty text, as does a widget of another kind. Button
// texts keep their mnemonic mark, as in "&Open".
QString shownText(const QWidget* widget)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(widget))
        return frame->title();
    return {};
}

} // namespace rt

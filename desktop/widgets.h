// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

// The Qt widgets of the controls whose keyboard or screen-reader behaviour
// differs from Qt's own. None declares Q_OBJECT: to Qt they stay the classes
// they derive from.

namespace rt {

// Return and Enter press a focused command button, as Space does; a held
// key presses it once.
class CommandButtonWidget : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The keys move the bar the way its picture points: Right, Down and Page
// Down towards the maximum at the right end, Left, Up and Page Up towards
// the minimum, Home and End to the ends. (Qt's horizontal scroll bar steps
// Left and Up towards the maximum, because its controls are inverted to
// make the mouse wheel scroll like a page; the wheel keeps that.)
class ScrollBarWidget : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A text box that serves as a caption: read-only, and spoken by screen
// readers as a label with its shown text.
class CaptionBoxWidget : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
};

// The text a control's widget shows (a text box's, a button's or a label's
// text, a frame's title); empty for any other widget.
QString shownText(const QWidget* widget);

// Makes screen readers meet the forms as they are seen: a window is a frame
// named after the program (its title as a fallback) whose children are the
// controls not hidden; a caption box is a label. Called once per program;
// later calls do nothing.
void installAccessibility();

} // namespace rt

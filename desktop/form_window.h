// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/forms/face.h"

#include <QImage>
#include <QWidget>

#include <map>
#include <memory>

namespace rt {

class Control;
class Form;
class DesktopFace;
class DesktopView;

// The window of a form: shows the form's picture under its child controls
// and hands a close request to the form.
class FormWindow : public QWidget {
public:
    FormWindow(Form& form, DesktopView& view);

    Form& form() const { return form_; }
    // The compositor's frame came: the repaint Qt asks for next goes out.
    void frameCame() { atFrame_ = true; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class DesktopView;

    Form& form_;
    DesktopView* view_; // nullptr once the view is going
    QImage band_; // a band of an 8-bit picture in 32 bits, kept from paint to paint
    bool atFrame_ = false;
};

// A form shown in Qt Widgets: its window, and a widget for each control
// that mirrors the control's properties.
class DesktopView : public QObject, public FormView {
public:
    DesktopView(DesktopFace& face, Form& form);
    ~DesktopView() override;

    void changed(const Control& control, Property property) override;
    void shown(bool shown) override;
    void present(const PixelRect& pixels, bool atOnce) override;
    void invalidate(const PixelRect& pixels) override;
    double devicePixelRatio() const override;
    std::uint32_t defaultForeColor() const override;

    Form& form() const { return form_; }
    FormWindow* window() const { return window_.get(); }
    DesktopFace& face() const { return face_; }
    QWidget* widget(const Control& control) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    // Makes the widget of `control` show the property's new value.
    void apply(const Control& control, Property property);
    // Shows the held changes of the controls and the held part of the
    // picture in one repaint.
    void showHeld(const PixelRect& pixels);
    // Brings the picture to the window's device pixel ratio, when it changed.
    void followDevicePixelRatio();
    friend class FormWindow;

    DesktopFace& face_;
    Form& form_;
    std::unique_ptr<FormWindow> window_;
    std::map<const Control*, QWidget*> widgets_;
    std::vector<QWidget*> tabOrder_;
    PixelRect held_; // presented, waiting for the compositor's next frame
    // Changes of controls waiting, with the picture, for that frame.
    std::vector<std::pair<const Control*, Property>> heldChanges_;
};

// The view of a form the desktop face shows; std::logic_error for a form
// that another face shows.
DesktopView& desktopViewOf(const Form& form);

// The window and the widgets of forms and controls on the desktop.
FormWindow* windowOf(const Form& form);
QWidget* widgetOf(const Control& control);

} // namespace rt

// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/forms/face.h"
#include "core/forms/window_fit.h"

#include <QFont>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <map>
#include <memory>

namespace rt {

class Control;
class Form;
class DesktopFace;
class DesktopView;

// The window of a form: shows the form's picture under its child controls,
// scaled with them to the window's size, and hands a close request to the
// form. F11 turns full screen on and off.
class FormWindow : public QWidget {
public:
    FormWindow(Form& form, DesktopView& view);

    Form& form() const { return form_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class DesktopView;

    Form& form_;
    DesktopView* view_; // nullptr once the view is going
    QImage band_; // a band of an 8-bit picture in 32 bits, kept from paint to paint
    QSize fitted_; // the latest size whose buffer fitted in memory
    // Qt's own repaint (a control shown, a button pressed) waits for the
    // display to take a frame.
    bool repaintWaits_ = false;
};

// A form shown in Qt Widgets: its window, and a widget for each control
// that mirrors the control's properties.
class DesktopView : public QObject, public FormView {
public:
    DesktopView(DesktopFace& face, Form& form);
    ~DesktopView() override;

    void changed(const Control& control, Property property) override;
    void shown(bool shown, const Picture& picture) override;
    void present(const Picture& picture, const PixelRect& pixels) override;
    void invalidate(const Picture& picture, const PixelRect& pixels) override;
    double devicePixelRatio() const override;
    std::uint32_t defaultForeColor() const override;

    Form& form() const { return form_; }
    FormWindow* window() const { return window_.get(); }
    DesktopFace& face() const { return face_; }
    QWidget* widget(const Control& control) const;

    // How the form is scaled into its window now (factor 1 at the window's
    // own size): its controls, their fonts and its picture, whose device
    // pixel ratio is the fit's unless memory ran short for it.
    const WindowFit& fit() const { return fit_; }
    // Where the display holds frames: whether the window is shown and can
    // take one, that is, the compositor has shown the last one committed.
    bool frameOpen() const;
    // The picture the form last handed the view to show; nullptr before the
    // window was first shown.
    const Picture* picture() const { return picture_; }
    // Places a widget of the window that is no control at `pixels` of the
    // form, scaled with the controls from now on.
    void place(QWidget* widget, const QRect& pixels);
    // The pixels of the window that show `pixels` of the form's picture,
    // each in part at least.
    QRect windowRect(const PixelRect& pixels) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    // While a handler runs, the user's input (watched on the window, and
    // on the controls for what an input method types) goes to the
    // dispatcher's queue instead: true when `event` was taken there.
    bool holdInput(QObject* watched, QEvent* event);
    // A commit went out (or will, at once): where the display holds frames
    // the window cannot take another until the compositor has shown it, of
    // which Qt tells with the next update request.
    void frameTaken();
    // The window can take a frame again.
    void frameCame();
    // Scales the form to the window's size and device pixel ratio, when
    // either changed: the controls placed and their fonts sized at the
    // factor, the picture brought to the fit's ratio.
    void fitToWindow();
    // Where a control's widget lies within its container at the current fit.
    QRect placeOf(const Control& control) const;
    // Where a widget placed at `pixels` of the form lies in the window.
    QRect placeOf(const PixelRect& pixels) const;
    // The fit of the form in the window as it is now.
    WindowFit currentFit() const;
    // Places the controls and their fonts at the current fit.
    void scaleControls();
    // Brings the picture to the fit's device pixel ratio, when it differs.
    void followRatio();
    friend class FormWindow;

    DesktopFace& face_;
    Form& form_;
    std::unique_ptr<FormWindow> window_;
    std::map<const Control*, QWidget*> widgets_;
    std::vector<QWidget*> tabOrder_;
    std::map<QWidget*, QRect> placed_; // widgets that are no control, at their pixels of the form
    WindowFit fit_; // as the controls are placed
    std::map<QWidget*, QFont> builtFonts_; // the fonts set on widgets as they were built
    bool fontsKept_ = false;
    const Picture* picture_ = nullptr;
    bool frameOpen_ = true; // no commit yet
    QTimer unanswered_; // from a frame taken until it is answered (UnansweredFrame)
    bool presenting_ = false; // the repaint of a present
};

// The view of a form the desktop face shows; std::logic_error for a form
// that another face shows.
DesktopView& desktopViewOf(const Form& form);

// The window and the widgets of forms and controls on the desktop.
FormWindow* windowOf(const Form& form);
QWidget* widgetOf(const Control& control);

} // namespace rt

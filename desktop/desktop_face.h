#pragma once

#include "core/forms/face.h"

#include <QObject>

#include <set>

class QWindow;
class QWidget;

namespace rt {

class Dispatcher;

// The runtime's face on the desktop, over Qt Widgets: builds a window for
// each form, serves Qt's event loop while a handler runs (user input held
// back), shows errors in a message box and ends the event loop when the
// last form is gone.
//
// Frames: on Wayland, Qt says through QWindow::requestUpdate when the
// compositor has shown the last frame, and the frame clock waits for it;
// elsewhere frames follow the screen's refresh rate.
class DesktopFace : public QObject, public Face {
public:
    DesktopFace();
    ~DesktopFace() override;

    // The dispatcher whose frame clock hears of frames shown.
    void setDispatcher(Dispatcher* dispatcher) { dispatcher_ = dispatcher; }

    std::unique_ptr<FormView> createView(Form& form) override;
    FrameTiming frameTiming() const override;
    void serve() override;
    void report(const RuntimeError& error) override;
    void busyChanged(bool busy) override;
    void allUnloaded() override;

    // A window was repainted while a handler runs: on Wayland, ask to hear
    // when the compositor has shown it.
    void presented(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Dispatcher* dispatcher_ = nullptr;
    bool serving_ = false;
    bool served_ = false; // during the handlers of this round
    bool awaiting_ = false;
    std::set<QObject*> watched_; // windows whose update requests are looked at
};

} // namespace rt

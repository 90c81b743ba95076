#pragma once

#include "core/forms/face.h"

#include <QObject>


namespace rt {

class Dispatcher;

// The runtime's face on the desktop, over Qt Widgets: builds a window for
// each form, serves Qt's event loop while a handler runs (user input held
// back), shows errors in a message box and ends the event loop when the
// last form is gone.
//
// Frames: on Wayland a present is a request to repaint, which Qt carries
// out when the compositor's frame callback says the last frame was shown,
// so that no frame is committed that the compositor would never show;
// elsewhere a present repaints at once, at the screen's refresh rate.
class DesktopFace : public QObject, public Face {
public:
    DesktopFace();
    ~DesktopFace() override;


    std::unique_ptr<FormView> createView(Form& form) override;
    FrameTiming frameTiming() const override;
    void serve() override;
    // While a handler runs, waits in the event loop, so that a frame
    // callback, a ping or an exposure is answered as it comes.
    void sleepUntil(std::chrono::steady_clock::time_point deadline) override;
    void report(const RuntimeError& error) override;
    void busyChanged(bool busy) override;
    void allUnloaded() override;

    // Whether presents wait for the compositor's frames.
    bool holdsPresentsForFrames() const;

private:
    bool busy_ = false;
    bool serving_ = false;
    bool served_ = false; // during the handlers of this round

};

} // namespace rt

#include "core/forms/dispatcher.h"

namespace rt {

// A dispatcher with a desktop face of its own, for the program and tests.
class DesktopDispatcher : public DesktopFace, public Dispatcher {
public:
    DesktopDispatcher() : Dispatcher(static_cast<DesktopFace&>(*this)) { }
};

} // namespace rt

// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/forms/face.h"

namespace web {

// The browser as the core's face: each form a window of elements on the
// page (see page_layout.h), its picture a canvas under them; the browser
// served between a running handler's frames by letting it run a task,
// waits by timers, errors in a modal dialog, the user's input held while a
// handler runs and handed to the form afterwards, in order.
class BrowserFace : public rt::Face {
public:
    std::unique_ptr<rt::FormView> createView(rt::Form& form) override;
    rt::FrameTiming frameTiming() const override;
    void serve() override;
    // performance.now, and waits on the browser's timers.
    rt::Clock& clock() override;
    void report(const rt::RuntimeError& error) override;
    void busyChanged(bool busy) override;
    void allUnloaded() override;

private:
    bool served_ = false; // the round of handlers under way has let the browser run: a run
};

} // namespace web

// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/pace/count_down.h"

#include <cstdint>
#include <functional>

namespace rt {
class Dispatcher;
class Form;
} // namespace rt

namespace ondaro {

// What a step's count-down does with the delay count it read.
using CountDown = std::function<void(std::int16_t count)>;

// The count-down at `pace`, on the time of the dispatcher's frame clock: a
// busy count is seen by it as time passing; at a steady pace each handler
// the dispatcher runs is a run of its own, whose deadlines count from its
// first count-down, and waits go through the frame clock, which keeps the
// window served and drawn meanwhile. Without a dispatcher there is no clock:
// the busy count alone, and a steady pace is refused (std::invalid_argument).
CountDown countDownAt(rt::Pace pace, rt::Dispatcher* dispatcher = nullptr);

// One press of Start: the whole picture, drawn on the window in order. The
// members are the handler's locals, made afresh for every press and shared by
// its named steps; nothing outlives the press but the picture and the
// revealed text boxes.
class StartRun {
public:
    StartRun(rt::Form& form, const CountDown& countDown) : form_(form), countDown_(countDown) { }

    // The handler: every step below, in order.
    void run();

    void ClearDrawingBand();
    void DrawStaticFrame();
    void RunAnimationPass();
    void CountDownDelay();
    void RunSpiralPass();
    void DrawClosingAnnotations();
    void RedrawStaticFrame();
    void RevealSymbolBoxes();

private:
    rt::Form& form_;
    const CountDown& countDown_;

    // Scene constants.
    std::int16_t AreaBottom = 0;
    std::int16_t AreaRight = 0;
    std::int16_t Radius = 0;
    double OriginX = 0;
    double OriginY = 0;
    double PiApprox = 0;

    // Working values of the two passes.
    std::int32_t StepCounter = 0;
    double AngleDeg = 0;
    double AngleRad = 0;
    double TrailAngleRad = 0;
};

// The Start button's Click handler.
void ComSinusovka_Click(rt::Form& form, const CountDown& countDown);

// Binds it to the Start button, with the count-down its steps use.
void bindStartHandler(rt::Form& form, CountDown countDown = countDownAt({}));

} // namespace ondaro

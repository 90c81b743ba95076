// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scene/start_run.h"

#include "core/forms/conversion.h"
#include "core/forms/dispatcher.h"
#include "core/forms/form.h"
#include "core/math/trig.h"

#include <memory>
#include <stdexcept>

namespace ondaro {

// Coordinates below are computed in double and become single-precision floats
// as they are handed to Line and Circle. Whole numbers are 16-bit; every
// division is a floating one.

namespace {

constexpr rt::Color lightGrey = 0xC0C0C0;
constexpr rt::Color white = rt::RGB(255, 255, 255);
constexpr rt::Color black = rt::RGB(0, 0, 0);

} // namespace

CountDown countDownAt(rt::Pace pace, rt::Dispatcher* dispatcher)
{
    const bool steady = pace.perCount > std::chrono::nanoseconds::zero();
    if (!dispatcher) {
        if (steady)
            throw std::invalid_argument("a steady pace needs a dispatcher's clock");
        return [](std::int16_t count) { rt::countDown(count); };
    }
    rt::FrameClock& clock = dispatcher->frameClock();
    if (!steady)
        return [&clock](std::int16_t count) { rt::countDown(count, {}, clock); };
    auto paced = std::make_shared<rt::PacedCountDown<>>(pace, clock);
    return [paced, dispatcher, handler = std::uint64_t(0)](std::int16_t count) mutable {
        if (dispatcher->handlerNumber() != handler) {
            handler = dispatcher->handlerNumber();
            paced->startRun();
        }
        (*paced)(count);
    };
}

void StartRun::run()
{
    form_.ScaleMode(rt::ScalePixels);
    form_.DrawWidth(1);
    AreaBottom = 581;
    AreaRight = 800;
    ClearDrawingBand();
    Radius = 80;
    OriginX = AreaRight / 3.2;
    OriginY = AreaBottom / 2.0 - 90;
    DrawStaticFrame();
    PiApprox = 3.14;
    RunAnimationPass();
    RunSpiralPass();
    DrawClosingAnnotations();
    RedrawStaticFrame();
    RevealSymbolBoxes();
}

void StartRun::ClearDrawingBand()
{
    // Row by row, from the bottom up, in the window's background colour.
    for (std::int16_t i = 1; i <= 470; ++i) {
        const std::int16_t row = static_cast<std::int16_t>(AreaBottom - i);
        form_.Line(1, row, AreaRight, row, lightGrey);
    }
}

void StartRun::DrawStaticFrame()
{
    form_.Line(OriginX + 200, OriginY, OriginX + 500, OriginY, black); // TimeAxis
    form_.Line(OriginX - 250, OriginY, OriginX + 180, OriginY); // RealAxis
    form_.Circle(OriginX + 50, OriginY, Radius); // VectorCircle
    form_.Circle(OriginX - 125, OriginY, Radius); // ComplexCircle
    form_.Line(OriginX - 130, OriginY - 100, OriginX - 130, OriginY + 100); // ImaginaryAxis
    form_.Line(OriginX + 150 + Radius, OriginY + 100, OriginX + 150 + Radius, OriginY - 100); // ValueAxis
    form_.Line(OriginX + 50, OriginY + 100, OriginX + 50, OriginY - 100); // VectorAxis
}

void StartRun::RunAnimationPass()
{
    for (StepCounter = 0; StepCounter <= 40000; StepCounter += 10) {
        AngleDeg = StepCounter / 100.0;
        AngleRad = (PiApprox * AngleDeg) / 180;
        form_.DrawWidth(2);
        TrailAngleRad = (PiApprox * (AngleDeg - 1)) / 180;
        // White where the vector stood one degree ago, then the vector now,
        // then the rim that the white stroke crossed.
        form_.Line(OriginX + 50, OriginY, OriginX + 50 + Radius * rt::Cos(TrailAngleRad),
            OriginY - Radius * rt::Sin(TrailAngleRad), white);
        form_.Line(OriginX + 50, OriginY, OriginX + 50 + Radius * rt::Cos(AngleRad), OriginY - Radius * rt::Sin(AngleRad));
        form_.Circle(OriginX + 50, OriginY, Radius);
        // One point of the sine curve, 30 pixels per radian.
        form_.Circle(OriginX + Radius + 150 + 30 * AngleRad, OriginY - Radius * rt::Sin(AngleRad), 1);
        // The point on the complex circle: white one degree ago, drawn now.
        form_.Circle(OriginX - 125 + Radius * rt::Cos(TrailAngleRad), OriginY - Radius * rt::Sin(TrailAngleRad), 2,
            white);
        form_.Circle(OriginX - 125 + Radius * rt::Cos(AngleRad), OriginY - Radius * rt::Sin(AngleRad), 2);
        form_.DrawWidth(1);
        // One point of the spiral about the complex circle's centre.
        form_.Circle(OriginX - 125 + ((Radius + AngleDeg) / 10) * rt::Cos(AngleRad),
            OriginY - ((Radius + AngleDeg) / 10) * rt::Sin(AngleRad), 1, black);
        CountDownDelay();
    }
}

void StartRun::CountDownDelay()
{
    // Read afresh at every step, after the step's drawing is on the window.
    countDown_(rt::toWhole<std::int16_t>(form_.textBox("nSpomaleni").text(), "Text"));
}

void StartRun::RunSpiralPass()
{
    for (StepCounter = 0; StepCounter <= 40000; StepCounter += 10) {
        AngleDeg = StepCounter / 100.0;
        form_.DrawWidth(1);
        AngleRad = (PiApprox * AngleDeg) / 180;
        form_.Circle(OriginX + 54 + ((Radius + AngleDeg) / 10) * rt::Cos(AngleRad),
            OriginY - ((Radius + AngleDeg) / 10) * rt::Sin(AngleRad), 1, black);
    }
}

void StartRun::DrawClosingAnnotations()
{
    // The "r" labels move beside the final radius; they stay hidden.
    form_.label("labPolomer").setLeft(OriginX + 70);
    form_.label("labPolomer").setTop(OriginY - 45);
    form_.label("labPolomerE").setLeft(OriginX - 103);
    form_.label("labPolomerE").setTop(OriginY - 45);
    form_.DrawWidth(1);
    form_.DrawStyle(rt::StyleDot);
    // From where the axes cross to the final point on the complex circle.
    form_.Line(OriginX - 130, OriginY, OriginX - 125 + Radius * rt::Cos(AngleRad), OriginY - Radius * rt::Sin(AngleRad));
    // Level from the final vector's tip to the last point of the sine curve.
    form_.Line(OriginX + 50 + Radius * rt::Cos(AngleRad), OriginY - Radius * rt::Sin(AngleRad),
        OriginX + Radius + 150 + 30 * AngleRad, OriginY - Radius * rt::Sin(AngleRad));
}

void StartRun::RedrawStaticFrame()
{
    form_.DrawStyle(rt::StyleSolid);
    form_.Line(OriginX + 50, OriginY + 100, OriginX + 50, OriginY - 100); // VectorAxis
    form_.Line(OriginX + 200, OriginY, OriginX + 500, OriginY, black); // TimeAxis
    form_.Line(OriginX - 250, OriginY, OriginX + 180, OriginY); // RealAxis
    form_.Line(OriginX - 130, OriginY - 100, OriginX - 130, OriginY + 100); // ImaginaryAxis
    form_.Circle(OriginX + 50, OriginY, Radius); // VectorCircle
    form_.Circle(OriginX - 125, OriginY, Radius); // ComplexCircle
}

void StartRun::RevealSymbolBoxes()
{
    for (const char* name : { "nI", "nY", "nFiEuler", "nFiVector", "nOmega", "nT" })
        form_.textBox(name).setVisible(true);
}

void ComSinusovka_Click(rt::Form& form, const CountDown& countDown) { StartRun(form, countDown).run(); }

void bindStartHandler(rt::Form& form, CountDown countDown)
{
    form.on(rt::Event::Click, "ComSinusovka",
        [&form, countDown = std::move(countDown)] { ComSinusovka_Click(form, countDown); });
}

} // namespace ondaro

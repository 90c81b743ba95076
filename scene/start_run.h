#pragma once

#include <cstdint>

namespace rt {
class Form;
}

namespace ondaro {

// One press of Start: the whole picture, drawn on the window in order. The
// members are the handler's locals, made afresh for every press and shared by
// its named steps; nothing outlives the press but the picture and the
// revealed text boxes.
class StartRun {
public:
    explicit StartRun(rt::Form& form) : form_(form) { }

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
void ComSinusovka_Click(rt::Form& form);

// Binds it to the Start button.
void bindStartHandler(rt::Form& form);

// Counts `count` down to zero, one subtraction at a time; the time it takes is
// its only effect. Nothing happens for zero or a negative count.
void countDown(std::int16_t count);

} // namespace ondaro

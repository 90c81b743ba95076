// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace rt {

// How a window laid out to the pixel is shown in a space of another size:
// the whole window scaled by one factor, up or down, its proportions kept,
// as large as fits, centred, the space around it left to the background.
//
// The factor is chosen through the picture's device pixel ratio, the screen's
// ratio times the factor, which is a whole number of 256ths: a double and a
// float hold it exactly, so that every face given the same number draws the
// same pixels, and the fit gives up less than 1/256 of a device pixel a
// window pixel for it. A space with room for the window at its own size
// never shows it smaller: there the ratio is at least the screen's own.
struct WindowFit {
    // Device pixels of the picture a pixel of the window.
    double ratio = 1;
    // Pixels of the space a pixel of the window: ratio / the screen's ratio.
    double factor = 1;
    // Where the window's top-left corner lies in the space, in the space's
    // pixels: centred, never above or left of the space, and such that the
    // picture's corner lies on a whole device pixel, so that each pixel of the
    // picture shows on one of the screen's.
    double left = 0, top = 0;

    bool operator==(const WindowFit&) const = default;
};

// Steps of the picture's ratio a device pixel.
inline constexpr int FitRatioSteps = 256;

// The fit of a window of `width` x `height` pixels in a space of `spaceWidth`
// x `spaceHeight` pixels on a screen of `screenRatio` device pixels a pixel
// (a ratio that is not a finite number above 0 counts as 1). The picture's
// top-left corner lies at (`pictureLeft`, `pictureTop`) in the window: on
// the desktop the window is its client area, and the picture covers it
// from its corner; a page draws a frame of its own around it. A space with no
// room, or none that can be measured, gives the smallest ratio, 1/256.
WindowFit fitWindow(double width, double height, double spaceWidth, double spaceHeight, double screenRatio,
    double pictureLeft = 0, double pictureTop = 0);

} // namespace rt

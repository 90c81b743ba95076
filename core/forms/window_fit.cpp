// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/forms/window_fit.h"

#include <algorithm>
#include <cmath>

namespace rt {

WindowFit fitWindow(double width, double height, double spaceWidth, double spaceHeight, double screenRatio,
    double pictureLeft, double pictureTop)
{
    const double device = std::isfinite(screenRatio) && screenRatio > 0 ? screenRatio : 1;
    const double fit = std::min(spaceWidth / width, spaceHeight / height);
    double ratio = std::floor(fit * device * FitRatioSteps) / FitRatioSteps;
    if (!(ratio > 0) || !std::isfinite(ratio))
        ratio = 1.0 / FitRatioSteps;
    // With room for its own size the window keeps at least the screen's
    // ratio, which need not be a whole number of 256ths (1.1, say): so the
    // window at its own size is shown exactly as it was laid out.
    if (fit >= 1 && ratio < device)
        ratio = device;
    WindowFit result;
    result.ratio = ratio;
    result.factor = ratio / device;
    // Centred, the picture's corner rounded down to a whole device pixel.
    const auto place = [&](double space, double size, double inside) {
        const double free = (space - size * result.factor) / 2;
        const double at = std::floor((free + inside * result.factor) * device) / device - inside * result.factor;
        return std::isfinite(at) ? std::max(0.0, at) : 0.0;
    };
    result.left = place(spaceWidth, width, pictureLeft);
    result.top = place(spaceHeight, height, pictureTop);
    return result;
}

} // namespace rt

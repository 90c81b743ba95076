// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace rt {

// Sine and cosine of an angle in radians, computed here in plain double
// arithmetic rather than by the C library, so that every build of the
// program - native or WebAssembly - gets the same bits for the same angle.
// Within 1 ulp of the true value for every finite angle; NaN for NaN and
// for infinities. Sin(-0) is -0.
double Sin(double radians);
double Cos(double radians);

} // namespace rt

#pragma once

#include <cmath>

namespace rt {

// Sine and cosine of an angle in radians.
inline double Sin(double radians) { return std::sin(radians); }
inline double Cos(double radians) { return std::cos(radians); }

} // namespace rt

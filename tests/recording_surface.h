// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/drawing/surface.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace rt {

// One call made on a surface, as it arrived.
struct DrawCall {
    enum Kind { ScaleMode, DrawWidth, DrawStyle, Line, Circle };

    Kind kind;
    // ScaleMode, DrawWidth, DrawStyle: the value set.
    std::int16_t value = 0;
    // Line: x1, y1, x2, y2. Circle: x, y, radius, unused.
    float a = 0, b = 0, c = 0, d = 0;
    std::optional<Color> color;

    bool operator==(const DrawCall&) const = default;
};

// A surface that keeps every call in order and hands it on to another surface
// (if given), so a test can read back exactly what a handler drew while the
// pixels still land on the real canvas.
class RecordingSurface : public Surface {
public:
    explicit RecordingSurface(Surface* next = nullptr) : next_(next) { }

    void ScaleMode(std::int16_t mode) override;
    void DrawWidth(std::int16_t width) override;
    void DrawStyle(std::int16_t style) override;
    void Line(float x1, float y1, float x2, float y2, std::optional<Color> color = std::nullopt) override;
    void Circle(float x, float y, float radius, std::optional<Color> color = std::nullopt) override;

    const std::vector<DrawCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    Surface* next_;
    std::vector<DrawCall> calls_;
};

} // namespace rt

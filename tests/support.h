// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/drawing/image.h"
#include "core/forms/dispatcher.h"
#include "core/forms/form.h"
#include "desktop/desktop_face.h"
#include "desktop/form_window.h"
#include "tests/recording_surface.h"

#include <QColor>
#include <QEvent>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class Canvas;
}

namespace test {

// frmOndaro as the program builds it, on a dispatcher whose errors are kept
// for the test instead of shown in a message box. Drawing is recorded on its
// way to the canvas.
struct Ondaro {
    Ondaro();
    ~Ondaro();

    // Raises Load and shows the window, as the program does at start-up.
    void load();
    // Clicks Start and returns when its handler (and whatever waited for it)
    // has run.
    void pressStart();
    void click(const char* control);

    QWidget* widget(const char* control) const;
    QImage canvas() const;
    int countOf(rt::DrawCall::Kind kind) const;

    rt::DesktopFace face;
    rt::Dispatcher dispatcher { face };
    std::unique_ptr<rt::Form> form;
    rt::RecordingSurface recorder;
    std::vector<rt::RuntimeError> errors;
    int unloads = 0;
};

// A recording surface that calls `hook` with the number of DrawWidth(2)
// calls seen so far, at each one: that count is the number of the
// animation step starting (1 for the first).
class StepHook : public rt::RecordingSurface {
public:
    StepHook(rt::Surface* next, std::function<void(int step)> hook)
        : rt::RecordingSurface(next), hook_(std::move(hook))
    {
    }

    void DrawWidth(std::int16_t width) override;

private:
    std::function<void(int)> hook_;
    int steps_ = 0;
};

// Calls `seen` with every object it watches that an event of `type`
// reaches, before the object handles it.
class EventSpy : public QObject {
public:
    EventSpy(QEvent::Type type, std::function<void(QObject*)> seen) : type_(type), seen_(std::move(seen)) { }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == type_)
            seen_(watched);
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void(QObject*)> seen_;
};

// A copy of `image` as a QImage of the same size, format and colour table,
// with `ratio` as its device pixel ratio, to compare with what Qt draws.
QImage toQImage(const rt::Image& image, double ratio = 1);
// A copy of the canvas's picture, as above.
QImage image(const rt::Canvas& canvas);

// Rectangles between the core's pixels and Qt's.
QRect toQRect(const rt::PixelRect& r);
rt::PixelRect toPixelRect(const QRect& r);
// rt::coveringPixels of a QRect.
QRect coveringPixels(const QRect& pixels, double factor);
// The opaque 0xFFRRGGBB of a 24-bit colour.
QRgb toQRgb(rt::Color color);

QColor pixel(const QImage& image, int x, int y);
// Where two images first differ in size or in a pixel's colour, whatever
// their formats, as text for a failed check; empty when they are alike.
QString firstDifference(const QImage& a, const QImage& b);
// Whether any pixel within `reach` of (x, y) has exactly the colour `c`.
bool colourNear(const QImage& image, double x, double y, int reach, QColor c);

// Recorded calls of one kind, in order.
std::vector<rt::DrawCall> only(const std::vector<rt::DrawCall>& calls, rt::DrawCall::Kind kind);

rt::DrawCall line(float x1, float y1, float x2, float y2, std::optional<rt::Color> color = std::nullopt);
rt::DrawCall circle(float x, float y, float r, std::optional<rt::Color> color = std::nullopt);
rt::DrawCall setting(rt::DrawCall::Kind kind, std::int16_t value);

std::string describe(const rt::DrawCall& call);

} // namespace test

// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support.h"

#include "app/program.h"
#include "core/forms/canvas.h"
#include "desktop/application.h"

#include <QAbstractButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace test {

// Builds the form under test and supplies the helpers that turn its pictures and drawing calls
// into values a test can compare. Calls go from the form to the recorder and on to the canvas,
// while errors and unloads come back through the dispatcher's callbacks. Those callbacks hold this
// object's address, so it must stay where it was built.
Ondaro::Ondaro()
{
    rt::applyIdentity(ondaro::identity());
    dispatcher.setReporter([this](const rt::RuntimeError& e) { errors.push_back(e); });
    dispatcher.setOnAllUnloaded([this] { ++unloads; });
    form = ondaro::createFrmOndaro(dispatcher);
    // The recorder is a member built before the form exists, so it can be given the canvas only
    // now.
    recorder = rt::RecordingSurface(&form->canvas());
    form->setSurface(&recorder);
}

// Members are destroyed in reverse order, the recorder before the form, so the form must let go of
// its pointer to it first.
Ondaro::~Ondaro() { form->setSurface(nullptr); }

void Ondaro::load() { form->load(); }

void Ondaro::pressStart() { click("ComSinusovka"); }

void Ondaro::click(const char* control)
{
    QTest::mouseClick(widget(control), Qt::LeftButton);
}

QWidget* Ondaro::widget(const char* control) const { return rt::widgetOf(form->control(control)); }

QImage Ondaro::canvas() const { return image(form->canvas()); }

int Ondaro::countOf(rt::DrawCall::Kind kind) const
{
    const auto& calls = recorder.calls();
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [kind](auto& c) { return c.kind == kind; }));
}

// The call is recorded before the hook runs, so the hook finds it in calls(), and a text the hook
// stores is in place for that step's count-down. Width 1 doesn't count, which leaves the second
// pass out. The count is never reset: a second run on the same hook starts at 4002.
void StepHook::DrawWidth(std::int16_t width)
{
    rt::RecordingSurface::DrawWidth(width);
    if (width == 2)
        hook_(++steps_);
}

QImage toQImage(const rt::Image& image, double ratio)
{
    const bool indexed = image.format() == rt::Image::Format::Indexed8;
    QImage copy(image.width(), image.height(), indexed ? QImage::Format_Indexed8 : QImage::Format_RGB32);
    // An image without pixels gives a null QImage, which has no rows to fill.
    if (copy.isNull())
        return copy;
    if (indexed) {
        const std::vector<rt::Color>& table = image.colourTable();
        copy.setColorTable(QList<QRgb>(table.begin(), table.end()));
    }
    const std::size_t bytes = static_cast<std::size_t>(image.width()) * (indexed ? 1 : 4);
    // Copied row by row because QImage pads each scan line to a multiple of four bytes: an indexed
    // row 5 pixels wide takes up 8.
    for (int y = 0; y < image.height(); ++y)
        std::copy_n(image.row(y), bytes, copy.scanLine(y));
    copy.setDevicePixelRatio(ratio);
    return copy;
}

QImage image(const rt::Canvas& canvas) { return toQImage(canvas.picture().image(), canvas.devicePixelRatio()); }

QRect toQRect(const rt::PixelRect& r) { return r.empty() ? QRect() : QRect(r.left, r.top, r.width, r.height); }

rt::PixelRect toPixelRect(const QRect& r)
{
    return r.isEmpty() ? rt::PixelRect() : rt::PixelRect { r.left(), r.top(), r.width(), r.height() };
}

QRect coveringPixels(const QRect& pixels, double factor)
{
    return toQRect(rt::coveringPixels(toPixelRect(pixels), factor));
}

QRgb toQRgb(rt::Color c) { return qRgb(rt::redOf(c), rt::greenOf(c), rt::blueOf(c)); }

QColor pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// Scans row by row, so the topmost difference is reported, and its leftmost pixel. Coordinates
// count from the corner of the images passed in, so for a cropped copy the crop's offset must be
// added.
QString firstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return QString("sizes %1 x %2 and %3 x %4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QString("at (%1, %2): %3 and %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16, QChar('0'))
                    .arg(b.pixel(x, y), 8, 16, QChar('0'));
    return {};
}

bool colourNear(const QImage& image, double x, double y, int reach, QColor c)
{
    // Floor picks the pixel that holds the point: y 200.5 with reach 1 covers rows 199 to 201.
    // Pixels beyond the edge are skipped, so a point at the border can be asked for.
    const int cx = static_cast<int>(std::floor(x));
    const int cy = static_cast<int>(std::floor(y));
    for (int py = cy - reach; py <= cy + reach; ++py)
        for (int px = cx - reach; px <= cx + reach; ++px)
            if (image.rect().contains(px, py) && image.pixelColor(px, py) == c)
                return true;
    return false;
}

std::vector<rt::DrawCall> only(const std::vector<rt::DrawCall>& calls, rt::DrawCall::Kind kind)
{
    std::vector<rt::DrawCall> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out), [kind](auto& c) { return c.kind == kind; });
    return out;
}

rt::DrawCall line(float x1, float y1, float x2, float y2, std::optional<rt::Color> color)
{
    return { rt::DrawCall::Line, 0, x1, y1, x2, y2, color };
}

// The radius goes in c and the unused d is 0, which comparisons of whole calls rely on.
rt::DrawCall circle(float x, float y, float r, std::optional<rt::Color> color)
{
    return { rt::DrawCall::Circle, 0, x, y, r, 0, color };
}

rt::DrawCall setting(rt::DrawCall::Kind kind, std::int16_t value) { return { kind, value, 0, 0, 0, 0, std::nullopt }; }

std::string describe(const rt::DrawCall& c)
{
    // Indexed by kind, so the names must keep the order of the enumeration.
    static const char* names[] = { "ScaleMode", "DrawWidth", "DrawStyle", "Line", "Circle" };
    std::ostringstream out;
    out << names[c.kind];
    if (c.kind <= rt::DrawCall::DrawStyle)
        out << ' ' << c.value;
    else
        out << " (" << c.a << ", " << c.b << ", " << c.c << ", " << c.d << ")";
    if (c.color)
        out << " colour 0x" << std::hex << *c.color;
    return out.str();
}

} // namespace test

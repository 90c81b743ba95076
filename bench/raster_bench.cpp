// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The drawing of a whole press of Start, recorded once, drawn again and again
// at device pixel ratios 1, 2 and 3: by the rasteriser into a picture as the
// canvas draws it, by the stamping line rasteriser it replaced, and by
// QPainter into a 32-bit QImage with the same pen widths, antialiasing off.
// Each draws into one picture made beforehand, as presses of Start do: a run
// clears its own band first.

#include "app/program.h"
#include "core/forms/form.h"
#include "desktop/application.h"
#include "scene/start_run.h"
#include "tests/reference_raster.h"
#include "tests/replay.h"

#include "core/drawing/picture.h"
#include "core/drawing/raster.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Times one recorded drawing against three back ends. main makes the Qt application, fills the
// shared list of calls through recordARun and then lets the registered benchmarks run, so the list
// must be filled before any of them starts. Each benchmark makes its target outside the timed loop
// and, in every iteration, replays the list through two callbacks, one for lines and one for
// circles. They end in the same shape count, so their rates compare directly.
constexpr rt::Color background = 0xFFC0C0C0, ink = 0xFF000000;
constexpr int windowWidth = 781, windowHeight = 573;

std::vector<rt::DrawCall> recorded;

double ratioOf(const benchmark::State& state) { return static_cast<double>(state.range(0)); }

// Lines and circles count as shapes, other recorded calls do not. kIsRate divides the total by the
// measured time: 100 iterations of 8000 shapes in 2 s give 400000 per second.
void counters(benchmark::State& state)
{
    std::size_t shapes = 0;
    for (const rt::DrawCall& c : recorded)
        shapes += c.kind == rt::DrawCall::Line || c.kind == rt::DrawCall::Circle;
    state.counters["shapes_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(shapes), benchmark::Counter::kIsRate);
}

void BM_RunDrawnByTheRasteriser(benchmark::State& state)
{
    const double ratio = ratioOf(state);
    // The picture starts as an 8-bit image, unlike the 32-bit targets of the other two. Its line
    // and circle also merge each changed rectangle into the dirty parts, so that bookkeeping is
    // timed here too.
    rt::Picture picture(windowWidth, windowHeight, background, ratio);
    for (auto _ : state) {
        test::replay(
            recorded, ratio, ink, [&](rt::PointF a, rt::PointF b, const rt::raster::Pen& pen) { picture.line(a, b, pen); },
            [&](rt::PointF c, double r, const rt::raster::Pen& pen) { picture.circle(c, r, pen); });
        benchmark::DoNotOptimize(picture.image().row(0));
    }
    counters(state);
}

// Differs from the rasteriser's run in its lines alone: circles go through the same
// rt::raster::circle, here straight into the image with no dirty parts kept.
void BM_RunDrawnByStamping(benchmark::State& state)
{
    const double ratio = ratioOf(state);
    const rt::PixelRect device = rt::coveringPixels({ 0, 0, windowWidth, windowHeight }, ratio);
    rt::Image image = rt::Image::rgb32(device.width, device.height, background);
    for (auto _ : state) {
        test::replay(
            recorded, ratio, ink, [&](rt::PointF a, rt::PointF b, const rt::raster::Pen& pen) { reference::line(image, a, b, pen); },
            [&](rt::PointF c, double r, const rt::raster::Pen& pen) { rt::raster::circle(image, c, r, pen); });
        benchmark::DoNotOptimize(image.row(0));
    }
    counters(state);
}

// StyleSolid and StyleInsideSolid both reach the default and give a solid line.
Qt::PenStyle qtStyle(std::int16_t style)
{
    switch (style) {
    case rt::StyleDash: return Qt::DashLine;
    case rt::StyleDot: return Qt::DotLine;
    case rt::StyleDashDot: return Qt::DashDotLine;
    case rt::StyleDashDotDot: return Qt::DashDotDotLine;
    case rt::StyleTransparent: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

void BM_RunDrawnByQPainter(benchmark::State& state)
{
    const double ratio = ratioOf(state);
    const rt::PixelRect device = rt::coveringPixels({ 0, 0, windowWidth, windowHeight }, ratio);
    QImage image(device.width, device.height, QImage::Format_RGB32);
    image.fill(background);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBrush(Qt::NoBrush);
        // No DrawStyleValue is -1, so the first shape of an iteration sets its pen on the new
        // painter.
        rt::raster::Pen current { -1, -1, 0 };
        // Sets the painter's pen only when width, style or colour changes, so runs of equal pens
        // don't pay for building a QPen per shape.
        auto use = [&](const rt::raster::Pen& pen) {
            if (pen.width == current.width && pen.style == current.style && pen.colour == current.colour)
                return;
            painter.setPen(QPen(QColor::fromRgb(pen.colour), pen.width, qtStyle(pen.style)));
            current = pen;
        };
        test::replay(
            recorded, ratio, ink,
            [&](rt::PointF a, rt::PointF b, const rt::raster::Pen& pen) {
                use(pen);
                painter.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
            },
            [&](rt::PointF c, double r, const rt::raster::Pen& pen) {
                use(pen);
                painter.drawEllipse(QPointF(c.x, c.y), r, r);
            });
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    counters(state);
}

BENCHMARK(BM_RunDrawnByTheRasteriser)->ArgName("ratio")->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunDrawnByStamping)->ArgName("ratio")->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunDrawnByQPainter)->ArgName("ratio")->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The calls of one press of Start, its count-down as short as it goes.
std::vector<rt::DrawCall> recordARun()
{
    rt::DesktopFace face;
    rt::Dispatcher dispatcher { face };
    // The reporter only notes a failure; the flag is checked once the run is over, and the process
    // then exits with 1 rather than time an incomplete drawing.
    bool failed = false;
    dispatcher.setReporter([&](const rt::RuntimeError& e) {
        std::fprintf(stderr, "the run failed: %s\n", e.what());
        failed = true;
    });
    auto form = ondaro::createFrmOndaro(dispatcher);
    rt::RecordingSurface recorder;
    form->setSurface(&recorder);
    form->load();
    form->textBox("nSpomaleni").setText("1");
    const ondaro::CountDown countDown = ondaro::countDownAt({});
    dispatcher.raise([&] { ondaro::ComSinusovka_Click(*form, countDown); });
    // The recorder is declared after the form and so destroyed before it; detaching it keeps the
    // form from holding a dangling surface.
    form->setSurface(nullptr);
    if (failed)
        std::exit(1);
    return recorder.calls();
}

} // namespace

int main(int argc, char** argv)
{
    // The last argument 0 keeps a platform already set in the environment. This has to come before
    // QApplication, which reads it.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt is shown the program name alone, leaving the benchmark flags to benchmark::Initialize.
    // QApplication keeps a reference to this count, so it must outlive app.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    rt::applyIdentity(ondaro::identity());
    recorded = recordARun();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

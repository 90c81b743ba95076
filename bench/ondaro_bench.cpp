// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How long the pacing count-down takes for the delay counts the speed
// controls store, and what a whole Start run costs on the canvas.

#include "app/program.h"
#include "core/forms/form.h"
#include "desktop/application.h"
#include "scene/start_run.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdint>
#include <cstdlib>

namespace {

// One step's count-down; its time must grow in proportion to the count.
void BM_CountDown(benchmark::State& state)
{
    const auto count = static_cast<std::int16_t>(state.range(0));
    for (auto _ : state)
        rt::countDown(count);
    state.SetComplexityN(state.range(0));
    state.counters["ns_per_subtraction"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(count),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CountDown)->Arg(1)->Arg(15000)->Arg(30000)->Complexity(benchmark::oN);

// A whole press of Start on the real canvas, window shown offscreen, at the
// delay count given; the count-down's share is 4001 times that count.
void BM_StartRun(benchmark::State& state)
{
    rt::DesktopFace face;
    rt::Dispatcher dispatcher { face };
    dispatcher.setReporter([&](const rt::RuntimeError& e) { state.SkipWithError(e.what()); });
    auto form = ondaro::createFrmOndaro(dispatcher);
    form->load();
    form->textBox("nSpomaleni").setText(std::to_string(state.range(0)));
    // The free count-down as the program wires it, telling the frame clock
    // of each pause in the drawing.
    const ondaro::CountDown countDown = ondaro::countDownAt({}, &dispatcher);
    for (auto _ : state)
        dispatcher.raise([&] { ondaro::ComSinusovka_Click(*form, countDown); });
    state.counters["shapes_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * (470 + 7 + 28007 + 4001 + 2 + 6), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StartRun)->Arg(1)->Arg(30000)->Unit(benchmark::kMillisecond);

// A whole press of Start at a steady pace, as the program wires it (waits
// through the frame clock, deadlines from the run's first step), at the
// delay count and time per count given: how much longer than the promised
// 4001 x delay x time the first pass lasts, and the thread's CPU time over
// the wall time of the whole run.
void BM_PacedRun(benchmark::State& state)
{
    using namespace std::chrono;
    rt::DesktopFace face;
    rt::Dispatcher dispatcher { face };
    dispatcher.setReporter([&](const rt::RuntimeError& e) { state.SkipWithError(e.what()); });
    const auto delay = static_cast<std::int16_t>(state.range(0));
    const nanoseconds perCount(state.range(1));
    auto form = ondaro::createFrmOndaro(dispatcher, { perCount });
    form->load();
    form->textBox("nSpomaleni").setText(std::to_string(delay));
    auto threadCpu = [] {
        timespec t {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec + t.tv_nsec / 1e9;
    };
    // The first pass ends where the spiral pass begins: its first shape
    // after the last animation step, a circle drawn at width 1 after a
    // count-down; timed from outside, the whole run.
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double cpu0 = threadCpu();
        const auto start = steady_clock::now();
        form->click("ComSinusovka");
        wall = duration<double>(steady_clock::now() - start).count();
        cpu = threadCpu() - cpu0;
    }
    const double promised = 4001.0 * delay * perCount.count() / 1e9;
    state.counters["run_s"] = wall;
    state.counters["promised_s"] = promised;
    state.counters["run_over_promised"] = wall / promised;
    state.counters["cpu_over_wall"] = cpu / wall;
}
BENCHMARK(BM_PacedRun)
    ->Args({ 1000, 1000 })
    ->Args({ 5000, 200 })
    ->Args({ 30000, 33 })
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Single shapes as a run draws them, on a canvas of a window that is not
// shown: the cost of drawing alone.
void BM_Shape(benchmark::State& state)
{
    rt::DesktopFace face;
    rt::Dispatcher dispatcher { face };
    auto form = ondaro::createFrmOndaro(dispatcher);
    form->ScaleMode(rt::ScalePixels);
    form->DrawWidth(static_cast<std::int16_t>(state.range(1)));
    const float radius = static_cast<float>(state.range(0));
    float angle = 0;
    for (auto _ : state) {
        if (radius == 0)
            form->Line(300, 200.5f, 300 + 80 * std::cos(angle), 200.5f - 80 * std::sin(angle));
        else
            form->Circle(300 + 20 * std::cos(angle), 200.5f, radius);
        angle += 0.01f;
    }
}
// {radius (0 for the vector line), pen width}
BENCHMARK(BM_Shape)->ArgNames({ "radius", "width" })->Args({ 0, 1 })->Args({ 0, 2 })->Args({ 1, 1 })->Args({ 1, 2 })
    ->Args({ 2, 2 })->Args({ 80, 2 });

} // namespace

int main(int argc, char** argv)
{
    // The runs draw into a real window; offscreen unless told otherwise.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    rt::applyIdentity(ondaro::identity());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

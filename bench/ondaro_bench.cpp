// How long the pacing count-down takes for the delay counts the speed
// controls store, and what a whole Start run costs on the canvas.

#include "app/program.h"
#include "core/forms/form.h"
#include "scene/start_run.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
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
    rt::DesktopDispatcher dispatcher;
    dispatcher.setReporter([&](const rt::RuntimeError& e) { state.SkipWithError(e.what()); });
    auto form = ondaro::createFrmOndaro(dispatcher);
    form->load();
    form->textBox("nSpomaleni").setText(std::to_string(state.range(0)));
    const ondaro::CountDown countDown = ondaro::countDownAt({});
    for (auto _ : state)
        dispatcher.raise([&] { ondaro::ComSinusovka_Click(*form, countDown); });
    state.counters["shapes_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * (470 + 7 + 28007 + 4001 + 2 + 6), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StartRun)->Arg(1)->Arg(30000)->Unit(benchmark::kMillisecond);

// Single shapes as a run draws them, on a canvas of a window that is not
// shown: the cost of drawing alone.
void BM_Shape(benchmark::State& state)
{
    rt::DesktopDispatcher dispatcher;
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

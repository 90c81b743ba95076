// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The forms core on its own, with no toolkit: controls and their
// properties as a face sees them, events one at a time, errors reported
// through the face, the frame clock's presents and the steady pace's waits.
#include "core/forms/canvas.h"
#include "core/forms/dispatcher.h"
#include "core/forms/form.h"
#include "core/pace/count_down.h"
#include "scene/start_run.h"
#include "tests/core/headless_face.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

int failures = 0;

#define CHECK(condition, ...)                                                                                      \
    do {                                                                                                           \
        if (!(condition)) {                                                                                        \
            std::fprintf(stderr, "  FAIL %s:%d: %s ", __FILE__, __LINE__, #condition);                             \
            std::fprintf(stderr, " " __VA_ARGS__);                                                                 \
            std::fputc('\n', stderr);                                                                              \
            ++failures;                                                                                            \
        }                                                                                                          \
    } while (0)

using enum rt::ControlKind;

constexpr rt::ControlLayout controls[] = {
    { 1, "fra", Frame, nullptr, "Speed", true, 0, { 150, 150, 1500, 1500 }, nullptr, std::nullopt },
    { 2, "op1", OptionButton, "fra", "One", true, 3, { 150, 150, 900, 300 }, nullptr, std::nullopt },
    { 3, "op2", OptionButton, "fra", "Two", true, 4, { 150, 600, 900, 300 }, nullptr, std::nullopt },
    { 4, "op3", OptionButton, nullptr, "Three", true, 5, { 1800, 150, 900, 300 }, nullptr, std::nullopt },
    { 5, "cmdB", CommandButton, nullptr, "B", true, 2, { 1800, 600, 900, 300 }, nullptr, std::nullopt },
    { 6, "cmdA", CommandButton, nullptr, "A", true, 1, { 1800, 1050, 900, 300 }, nullptr, std::nullopt },
    { 7, "txt", TextBox, nullptr, "start", false, 6, { 3000, 150, 900, 300 }, nullptr, std::nullopt },
    { 8, "lab", Label, nullptr, "Label", true, 7, { 3000, 600, 900, 300 }, nullptr, std::nullopt },
    { 9, "bar", HScrollBar, nullptr, nullptr, true, 0, { 3000, 1050, 1500, 255 }, nullptr, std::nullopt, false, 1,
        100, 1 },
};

constexpr rt::FormLayout layout { "frmTest", "Test", 6000, 3000, 0xC0C0C0, controls, {} };

struct Fixture {
    test::HeadlessFace face;
    rt::Dispatcher dispatcher { face };
    rt::Form form { layout, dispatcher };
};

template <class T> bool contains(const std::vector<T>& v, const T& x)
{
    return std::find(v.begin(), v.end(), x) != v.end();
}

void controlsAreBuiltFromTheLayoutWithTheirPlacesInPixelsAndTheirTabOrder()
{
    Fixture f;
    CHECK(f.form.width() == 400 && f.form.height() == 200);
    CHECK(f.form.control("op3").geometry() == (rt::PixelRect { 120, 10, 60, 20 }));
    CHECK(f.form.control("lab").caption() == "Label");
    CHECK(f.form.textBox("txt").text() == "start" && !f.form.control("txt").isVisible());
    std::vector<std::string> order;
    for (const rt::Control* c : f.form.tabOrder())
        order.push_back(c->name());
    // Labels and frames never take the focus; the scroll bar's index 0 comes first.
    CHECK((order == std::vector<std::string> { "bar", "cmdA", "cmdB", "op1", "op2", "op3", "txt" }));
    bool threw = false;
    try {
        f.form.textBox("cmdA");
    } catch (const rt::RuntimeError& e) {
        threw = std::string(e.what()) == "cmdA is not a text box";
    }
    CHECK(threw);
}

void everyPropertyAHandlerSetsReachesTheViewAndOptionsClearTheirSiblings()
{
    Fixture f;
    f.form.optionButton("op2").setValue(true);
    f.form.optionButton("op3").setValue(true);
    f.face.log.clear();
    f.form.optionButton("op1").setValue(true); // clears op2 in the same frame, not op3
    CHECK(f.form.optionButton("op1").value() && !f.form.optionButton("op2").value());
    CHECK(f.form.optionButton("op3").value());
    f.form.textBox("txt").setText("j");
    f.form.control("txt").setVisible(true);
    f.form.ScaleMode(rt::ScalePixels);
    f.form.label("lab").setLeft(33.4f);
    f.form.ScaleMode(rt::ScaleTwips);
    f.form.label("lab").setTop(150);
    const std::vector<std::string> expected { "op2 Value", "op1 Value", "txt Text", "txt Visible", "lab Position",
        "lab Position" };
    CHECK(f.face.log == expected);
    CHECK(f.form.control("lab").geometry().left == 33 && f.form.control("lab").geometry().top == 10);
}

void eventsRaisedDuringAHandlerWaitAndRunAfterItInOrder()
{
    Fixture f;
    std::vector<std::string> ran;
    f.form.on(rt::Event::Click, "cmdA", [&] {
        ran.push_back("A begins");
        f.form.click("cmdB");
        f.form.changeValue("bar", 7);
        f.form.click("cmdB");
        ran.push_back("A ends");
    });
    f.form.on(rt::Event::Click, "cmdB", [&] { ran.push_back("B"); });
    f.form.on(rt::Event::Change, "bar", [&] { ran.push_back("bar " + std::to_string(f.form.scrollBar("bar").value())); });
    f.form.load();
    f.form.click("cmdA");
    CHECK((ran == std::vector<std::string> { "A begins", "A ends", "B", "bar 7", "B" }));
    // One round of handlers: busy once, idle once.
    CHECK((f.face.log == std::vector<std::string> { "shown", "busy", "bar Value", "idle" }));
}

void anyErrorOfAHandlerIsReportedThroughTheFaceAndTheNextEventRuns()
{
    Fixture f;
    std::vector<std::function<void()>> failing {
        [] { throw rt::RuntimeError("Text", "\"x\" is not a whole number"); },
        [] { throw std::runtime_error("broken"); },
        [] { throw 42; },
        [] { throw std::bad_alloc(); },
    };
    std::size_t next = 0;
    bool afterwards = false;
    f.form.on(rt::Event::Click, "cmdA", [&] { failing.at(next++)(); });
    f.form.on(rt::Event::Click, "cmdB", [&] { afterwards = true; });
    f.form.load();
    for (std::size_t i = 0; i < failing.size(); ++i)
        f.form.click("cmdA");
    f.form.click("cmdB");
    std::vector<std::string> errors;
    for (const std::string& line : f.face.log)
        if (line.rfind("error ", 0) == 0)
            errors.push_back(line);
    const std::vector<std::string> expected { "error Text: \"x\" is not a whole number", "error Internal error: broken",
        "error Internal error: the handler threw something that is no exception",
        "error Out of memory: there is not enough memory to go on" };
    CHECK(errors == expected);
    CHECK(afterwards);
}

void unloadingTheLastFormEndsTheProgramOnceNoHandlerRuns()
{
    Fixture f;
    f.form.on(rt::Event::Click, "cmdA", [&] {
        f.form.Unload();
        f.face.log.push_back("after Unload");
    });
    f.form.load();
    f.form.click("cmdA");
    CHECK((f.face.log == std::vector<std::string> { "shown", "busy", "hidden", "after Unload", "idle", "all unloaded" }));
    // A close request waits for the running handler, like any event.
    Fixture g;
    g.form.on(rt::Event::Click, "cmdA", [&] {
        g.form.requestClose();
        g.face.log.push_back("handler ends");
    });
    g.form.load();
    g.form.click("cmdA");
    CHECK((g.face.log == std::vector<std::string> { "shown", "busy", "handler ends", "hidden", "idle", "all unloaded" }));
}

void aHandlersFirstShapeIsPresentedAtOnceThenOncePerFrame()
{
    Fixture f;
    f.form.ScaleMode(rt::ScalePixels);
    std::size_t presentsAfterFirst = 0;
    int framesDrawn = 0;
    f.form.on(rt::Event::Click, "cmdA", [&] {
        f.form.Line(0, 0, 50, 50);
        presentsAfterFirst = f.face.presents.size();
        // Drawing for 100 ms with frames of 10 ms.
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < 100ms) {
            f.form.Line(10, 10, 20, 20 + framesDrawn % 50);
            ++framesDrawn;
        }
    });
    f.form.load();
    f.form.click("cmdA");
    CHECK(presentsAfterFirst == 1, "%zu presents after the first shape", presentsAfterFirst);
    CHECK(!f.face.presents.empty() && f.face.presents.front().atOnce);
    const std::size_t during = f.face.presents.size() - 1; // the last comes at the end of the handler
    CHECK(during >= 6 && during <= 12, "%zu presents in 100 ms at 10 ms a frame", during);
    CHECK(f.face.serves >= 8, "the window system was served %d times", f.face.serves);
    CHECK(!f.face.presents.back().atOnce && f.face.presents.back().busy);
    // Outside a handler drawing is left to the window system's next paint.
    f.form.Line(0, 100, 50, 100);
    CHECK(f.face.invalidated.size() == 1);
}

void framesKeepTheirBeatWhenQuickShapesGiveWayToSlowOnes()
{
    // The clock is read once in many quick shapes; once they slow down it
    // must be read at every one again, or frames would come a whole stride
    // of slow shapes apart.
    Fixture f;
    f.form.ScaleMode(rt::ScalePixels);
    std::size_t presentsWhileSlow = 0;
    f.form.on(rt::Event::Click, "cmdA", [&] {
        for (int i = 0; i < 5000; ++i)
            f.form.Line(10, 10, 20, 20 + i % 50);
        const std::size_t before = f.face.presents.size();
        // 200 ms of shapes 1 ms apart, frames of 10 ms.
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; std::chrono::steady_clock::now() - start < 200ms; ++i) {
            f.form.Line(10, 10, 20, 20 + i % 50);
            const auto shapeDrawn = std::chrono::steady_clock::now();
            while (std::chrono::steady_clock::now() - shapeDrawn < 1ms) { }
        }
        presentsWhileSlow = f.face.presents.size() - before;
    });
    f.form.load();
    f.form.click("cmdA");
    CHECK(presentsWhileSlow >= 14 && presentsWhileSlow <= 22, "%zu presents in 200 ms at 10 ms a frame",
        presentsWhileSlow);
}

void aFrameWhoseTimeCameDuringAPauseComesBeforeTheNextShape()
{
    // Quick shapes leave the clock unread for many shapes; after a pause in
    // the drawing (a count-down) the next shape must read it, so that the
    // frame shows the drawing as it stood when the pause began.
    Fixture f;
    f.form.ScaleMode(rt::ScalePixels);
    int presentedBeforeTheShape = 0;
    f.form.on(rt::Event::Click, "cmdA", [&] {
        for (int pause = 0; pause < 5; ++pause) {
            for (int i = 0; i < 5000; ++i)
                f.form.Line(10, 10, 20, 20 + i % 50);
            const auto start = std::chrono::steady_clock::now();
            while (std::chrono::steady_clock::now() - start < 12ms) { }
            f.dispatcher.frameClock().drawingPaused();
            const std::size_t before = f.face.presents.size();
            f.form.Line(0, 100, 50, 100);
            presentedBeforeTheShape += f.face.presents.size() > before;
        }
    });
    f.form.load();
    f.form.click("cmdA");
    CHECK(presentedBeforeTheShape == 5, "a frame came at the first shape after %d of 5 pauses",
        presentedBeforeTheShape);
}

// CPU time of this thread.
double threadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

void aPacedCountDownSleepsBetweenFramesAndServesTheWindowSystemAtEach()
{
    // 40 count-downs of 2000 counts at 1 us, with a shape between them: 80 ms
    // counted from the first count-down, frames every 10 ms.
    Fixture f;
    f.form.ScaleMode(rt::ScalePixels);
    const ondaro::CountDown countDown = ondaro::countDownAt({ 1us }, &f.dispatcher);
    double cpu = 0;
    std::chrono::nanoseconds wall {};
    f.form.on(rt::Event::Click, "cmdA", [&] {
        const double cpu0 = threadSeconds();
        const auto start = std::chrono::steady_clock::now();
        for (int step = 0; step < 40; ++step) {
            f.form.Line(0, 0, 10, step);
            countDown(2000);
        }
        wall = std::chrono::steady_clock::now() - start;
        cpu = threadSeconds() - cpu0;
    });
    f.form.load();
    f.face.serves = 0;
    f.form.click("cmdA");
    const double ms = wall.count() / 1e6;
    CHECK(ms >= 80 && ms < 80 * 1.05 + 5, "%.1f ms", ms);
    CHECK(cpu < 0.1 * wall.count() / 1e9, "CPU %.1f ms of %.1f ms", cpu * 1e3, ms);
    CHECK(f.face.serves >= 7, "served %d times in %.1f ms", f.face.serves, ms);
    CHECK(f.face.sleeps >= 7, "slept %d times", f.face.sleeps);
    // A second run counts its deadlines from its own start.
    f.form.click("cmdA");
    CHECK(wall.count() / 1e6 >= 80 && wall.count() / 1e6 < 80 * 1.05 + 5, "%.1f ms", wall.count() / 1e6);
}

} // namespace

int main()
{
    const std::pair<const char*, void (*)()> tests[] = {
        { "controls are built from the layout with their places in pixels and their tab order",
            controlsAreBuiltFromTheLayoutWithTheirPlacesInPixelsAndTheirTabOrder },
        { "every property a handler sets reaches the view, and options clear their siblings",
            everyPropertyAHandlerSetsReachesTheViewAndOptionsClearTheirSiblings },
        { "events raised during a handler wait and run after it, in order",
            eventsRaisedDuringAHandlerWaitAndRunAfterItInOrder },
        { "any error of a handler is reported through the face, and the next event runs",
            anyErrorOfAHandlerIsReportedThroughTheFaceAndTheNextEventRuns },
        { "unloading the last form ends the program once no handler runs",
            unloadingTheLastFormEndsTheProgramOnceNoHandlerRuns },
        { "a handler's first shape is presented at once, then once a frame",
            aHandlersFirstShapeIsPresentedAtOnceThenOncePerFrame },
        { "frames keep their beat when quick shapes give way to slow ones",
            framesKeepTheirBeatWhenQuickShapesGiveWayToSlowOnes },
        { "a frame whose time came during a pause comes before the next shape",
            aFrameWhoseTimeCameDuringAPauseComesBeforeTheNextShape },
        { "a paced count-down sleeps between frames and serves the window system at each",
            aPacedCountDownSleepsBetweenFramesAndServesTheWindowSystemAtEach },
    };
    int failed = 0;
    for (const auto& [name, run] : tests) {
        const int before = failures;
        run();
        const bool ok = failures == before;
        failed += !ok;
        std::printf("%s: %s\n", ok ? "PASS" : "FAIL", name);
    }
    std::printf("%d passed, %d failed\n", static_cast<int>(std::size(tests)) - failed, failed);
    return failed == 0 ? 0 : 1;
}

// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The forms core on its own, with no toolkit: controls and their
// properties as a face sees them, events one at a time, errors reported
// through the face, the frame clock's presents and the steady pace's waits.
#include "core/forms/canvas.h"
#include "core/forms/dispatcher.h"
#include "core/forms/form.h"
#include "core/forms/kept_picture.h"
#include "core/pace/count_down.h"
#include "scene/start_run.h"
#include "tests/core/headless_face.h"
#include "window/handlers.h"
#include "window/layout.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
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

void inputHeldDuringAHandlerIsDeliveredAfterItAndWhatItRaisesComesFirst()
{
    Fixture f;
    std::vector<std::string> ran;
    auto held = [&](const char* name, std::function<void()> deliver) {
        return [&ran, name, deliver] {
            ran.push_back(name);
            deliver();
        };
    };
    f.form.on(rt::Event::Click, "cmdA", [&] {
        ran.push_back(f.dispatcher.holdsInput() ? "A holds input" : "A lets input through");
        f.dispatcher.hold(held("input 1", [&] {
            ran.push_back(f.dispatcher.holdsInput() ? "held again" : "delivered");
            f.form.click("cmdB");
            f.form.click("cmdB");
        }));
        f.dispatcher.hold(held("input 2", [&] { f.form.changeValue("bar", 7); }));
        f.form.click("op3"); // raised by the handler itself: after what was held before
        ran.push_back("A ends");
    });
    f.form.on(rt::Event::Click, "cmdB", [&] { ran.push_back("B"); });
    f.form.on(rt::Event::Click, "op3", [&] { ran.push_back("op3"); });
    f.form.on(rt::Event::Change, "bar", [&] { ran.push_back("bar " + std::to_string(f.form.scrollBar("bar").value())); });
    f.form.load();
    f.form.click("cmdA");
    CHECK((ran == std::vector<std::string> { "A holds input", "A ends", "input 1", "delivered", "B", "B", "input 2",
        "bar 7", "op3" }));
    CHECK(!f.dispatcher.holdsInput());
    // Idle, there is nothing to wait for.
    ran.clear();
    f.dispatcher.hold(held("input 3", [&] { f.form.click("cmdB"); }));
    CHECK((ran == std::vector<std::string> { "input 3", "B" }));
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

// Frames of 10 ms on the face's virtual clock; shapes and count-downs
// cost what a test says, and nothing else moves the time.
constexpr rt::Clock::duration frame = 10ms;

// Draws on the form's canvas, the clock moving on by `cost` before each shape.
class CostlyShapes : public rt::Surface {
public:
    CostlyShapes(Fixture& f, rt::Clock::duration cost) : canvas_(f.form.canvas()), clock_(f.face.time), cost(cost) { }
    void ScaleMode(std::int16_t mode) override { canvas_.ScaleMode(mode); }
    void DrawWidth(std::int16_t width) override { canvas_.DrawWidth(width); }
    void DrawStyle(std::int16_t style) override { canvas_.DrawStyle(style); }
    void Line(float x1, float y1, float x2, float y2, std::optional<rt::Color> color = std::nullopt) override
    {
        clock_.advance(cost);
        canvas_.Line(x1, y1, x2, y2, color);
    }
    void Circle(float x, float y, float radius, std::optional<rt::Color> color = std::nullopt) override
    {
        clock_.advance(cost);
        canvas_.Circle(x, y, radius, color);
    }

private:
    rt::Canvas& canvas_;
    test::VirtualClock& clock_;

public:
    rt::Clock::duration cost;
};

double ms(rt::Clock::duration d) { return d.count() / 1e6; }

// Checks that the presents of a handler after its first, up to the one at
// its end, came one a frame: the k-th at the first shape at or after k
// frames from the first present, within `late` of that time.
void checkOnePresentAFrame(const std::vector<test::HeadlessFace::Present>& presents, rt::Clock::time_point end,
    rt::Clock::duration late, const char* what)
{
    CHECK(presents.size() >= 2, "%s: %zu presents", what, presents.size());
    if (presents.size() < 2)
        return;
    const rt::Clock::time_point first = presents.front().at;
    const std::size_t frames = static_cast<std::size_t>((end - first) / frame);
    const std::size_t during = presents.size() - 2;
    CHECK(during == frames, "%s: %zu presents in %.3f ms after the first, at %.0f ms a frame", what, during,
        ms(end - first), ms(frame));
    for (std::size_t k = 1; k <= during && k <= frames; ++k) {
        const rt::Clock::duration after = presents[k].at - (first + static_cast<int>(k) * frame);
        CHECK(after >= 0ns && after < late, "%s: present %zu came %.3f ms after its frame's time", what, k, ms(after));
    }
}

void aHandlersFirstShapeIsPresentedAtOnceThenOncePerFrame()
{
    // For quick, middling and slow shapes, with the clock read once in many
    // quick ones.
    for (const rt::Clock::duration cost : { rt::Clock::duration(1us), rt::Clock::duration(100us),
             rt::Clock::duration(3ms) }) {
        Fixture f;
        CostlyShapes shapes(f, cost);
        f.form.setSurface(&shapes);
        f.form.ScaleMode(rt::ScalePixels);
        std::size_t presentsAfterFirst = 0;
        rt::Clock::time_point firstDrawn, end;
        long shapesDrawn = 0;
        f.form.on(rt::Event::Click, "cmdA", [&] {
            f.form.Line(0, 0, 50, 50);
            firstDrawn = f.face.time.at;
            presentsAfterFirst = f.face.presents.size();
            const long reads = f.face.time.reads;
            const rt::Clock::time_point start = f.face.time.at;
            while (f.face.time.at - start < 100ms) {
                f.form.Line(10, 10, 20, 20 + shapesDrawn % 50);
                ++shapesDrawn;
            }
            end = f.face.time.at;
            // Where reading the clock costs as much as a small shape, quick
            // shapes must not read it each.
            if (cost == 1us)
                CHECK(f.face.time.reads - reads < shapesDrawn / 8, "%ld reads of the clock in %ld quick shapes",
                    f.face.time.reads - reads, shapesDrawn);
        });
        f.form.load();
        f.face.servedAt.clear();
        f.form.click("cmdA");
        const std::string what = std::to_string(cost.count() / 1000) + " us a shape";
        CHECK(presentsAfterFirst == 1, "%s: %zu presents after the first shape", what.c_str(), presentsAfterFirst);
        CHECK(!f.face.presents.empty() && f.face.presents.front().at == firstDrawn,
            "%s: the first shape was not presented at once", what.c_str());
        checkOnePresentAFrame(f.face.presents, end, cost, what.c_str());
        CHECK(f.face.presents.back().busy && f.face.presents.back().at == end);
        // The window system is served with each present but the last.
        std::vector<rt::Clock::time_point> presented;
        for (std::size_t i = 0; i + 1 < f.face.presents.size(); ++i)
            presented.push_back(f.face.presents[i].at);
        CHECK(f.face.servedAt == presented, "%s: served %zu times, presented %zu times", what.c_str(),
            f.face.servedAt.size(), presented.size());
        // Outside a handler drawing is left to the window system's next paint.
        f.form.Line(0, 100, 50, 100);
        CHECK(f.face.invalidated.size() == 1);
    }
}

void framesKeepTheirBeatWhenQuickShapesGiveWayToSlowOnes()
{
    // The clock is read once in many quick shapes; once they slow down it
    // must be read at every one again, or frames would come a whole stride
    // of slow shapes apart. The stride of quick shapes read last may turn
    // out slow: one frame may come that late, no other.
    Fixture f;
    CostlyShapes shapes(f, 1us);
    f.form.setSurface(&shapes);
    f.form.ScaleMode(rt::ScalePixels);
    constexpr rt::Clock::duration slow = 1ms;
    rt::Clock::time_point end;
    f.form.on(rt::Event::Click, "cmdA", [&] {
        for (int i = 0; i < 25000; ++i)
            f.form.Line(10, 10, 20, 20 + i % 50);
        shapes.cost = slow;
        for (int i = 0; i < 200; ++i)
            f.form.Line(10, 10, 20, 20 + i % 50);
        end = f.face.time.at;
    });
    f.form.load();
    f.form.click("cmdA");
    const auto& presents = f.face.presents;
    CHECK(presents.size() >= 2);
    if (presents.size() < 2)
        return;
    int late = 0;
    for (std::size_t k = 2; k + 1 < presents.size(); ++k) {
        const rt::Clock::duration gap = presents[k].at - presents[k - 1].at;
        const bool onBeat = gap >= frame && gap < frame + slow;
        late += !onBeat;
        CHECK(onBeat || (late == 1 && gap < frame + rt::FrameClock::MostShapesUnread * slow),
            "present %zu came %.3f ms after the one before, at %.0f ms a frame", k, ms(gap), ms(frame));
    }
    const auto frames = (end - presents.front().at) / frame;
    CHECK(static_cast<long>(presents.size()) - 2 >= frames - 3, "%zu presents in %.3f ms", presents.size() - 2,
        ms(end - presents.front().at));
}

void aControlChangedDuringAHandlerReachesTheViewWithTheNextFrame()
{
    Fixture f;
    CostlyShapes shapes(f, 1ms);
    f.form.setSurface(&shapes);
    bool handedAtOnce = true, handedWithTheFrame = false;
    f.form.on(rt::Event::Click, "cmdA", [&] {
        f.form.Line(0, 0, 1500, 1500); // presented at once
        f.form.textBox("txt").setText("j");
        f.form.control("lab").setVisible(false);
        handedAtOnce = contains(f.face.log, std::string("txt Text")) || contains(f.face.log, std::string("lab Visible"));
        f.face.time.advance(frame);
        f.form.Line(0, 0, 1500, 300); // the frame due comes first
        handedWithTheFrame = contains(f.face.log, std::string("txt Text")) && contains(f.face.log, std::string("lab Visible"));
    });
    f.form.load();
    f.face.log.clear();
    f.form.click("cmdA");
    CHECK(!handedAtOnce, "a change of a control went to the view before the frame that carries the picture");
    CHECK(handedWithTheFrame, "the frame's present came without the controls' changes");
}

void aFrameWhoseTimeCameDuringAPauseComesBeforeTheNextShape()
{
    // Quick shapes leave the clock unread for many shapes; a count-down
    // between them is time passing with no shape, and a frame whose time
    // came in it is shown, as the drawing stood, before the next shape.
    Fixture f;
    CostlyShapes shapes(f, 1us);
    f.form.setSurface(&shapes);
    f.form.ScaleMode(rt::ScalePixels);
    const ondaro::CountDown countDown = ondaro::countDownAt({}, &f.dispatcher);
    int presentedBeforeTheShape = 0;
    f.form.on(rt::Event::Click, "cmdA", [&] {
        for (int pause = 0; pause < 5; ++pause) {
            for (int i = 0; i < 5000; ++i)
                f.form.Line(10, 10, 20, 20 + i % 50);
            const std::size_t before = f.face.presents.size();
            // The count takes 12 ms.
            f.face.time.advance(12ms);
            countDown(1000);
            const bool presented = f.face.presents.size() == before + 1 && f.face.presents.back().at == f.face.time.at;
            f.form.Line(0, 100, 50, 100);
            presentedBeforeTheShape += presented;
        }
    });
    f.form.load();
    f.form.click("cmdA");
    CHECK(presentedBeforeTheShape == 5, "a frame came before the first shape after %d of 5 pauses",
        presentedBeforeTheShape);
}

void aPacedRunSleepsBetweenFramesServesAtEachAndLastsItsCountsTimesTheTimePerCount()
{
    // The whole run of Start as the program wires it, at a delay of 3000
    // and 5 us a count: 15 ms a step against frames of 10 ms, each shape
    // 2 us, each reading of the clock 1 us.
    test::HeadlessFace face;
    rt::Dispatcher dispatcher { face };
    rt::Form form { ondaro::frmOndaroLayout(), dispatcher };
    ondaro::bindWindowHandlers(form);
    constexpr std::int16_t delay = 3000;
    constexpr rt::Clock::duration perCount = 5us;
    const ondaro::CountDown paced = ondaro::countDownAt({ perCount }, &dispatcher);
    int countDowns = 0;
    rt::Clock::time_point first, last;
    ondaro::bindStartHandler(form, [&](std::int16_t count) {
        if (countDowns++ == 0)
            first = face.time.at;
        paced(count);
        last = face.time.at;
    });
    form.load();
    form.textBox("nSpomaleni").setText(std::to_string(delay));
    face.time.readCost = 1us;
    // Each shape costs 2 us.
    struct : rt::Surface {
        rt::Canvas* canvas;
        test::VirtualClock* clock;
        void ScaleMode(std::int16_t m) override { canvas->ScaleMode(m); }
        void DrawWidth(std::int16_t w) override { canvas->DrawWidth(w); }
        void DrawStyle(std::int16_t s) override { canvas->DrawStyle(s); }
        void Line(float a, float b, float c, float d, std::optional<rt::Color> k) override
        {
            clock->advance(2us);
            canvas->Line(a, b, c, d, k);
        }
        void Circle(float x, float y, float r, std::optional<rt::Color> k) override
        {
            clock->advance(2us);
            canvas->Circle(x, y, r, k);
        }
    } shapes;
    shapes.canvas = &form.canvas();
    shapes.clock = &face.time;
    form.setSurface(&shapes);

    for (int run = 1; run <= 2; ++run) {
        countDowns = 0;
        face.servedAt.clear();
        face.time.sleeps = 0;
        const std::size_t presentsBefore = face.presents.size();
        face.log.clear();
        // A second run counts its deadlines from its own start.
        if (run == 2)
            face.time.advance(1s);
        form.click("ComSinusovka");
        CHECK(std::count_if(face.log.begin(), face.log.end(), [](const std::string& l) { return l.rfind("error", 0) == 0; }) == 0);
        CHECK(countDowns == 4001, "run %d: %d count-downs", run, countDowns);
        const rt::Clock::duration counts = 4001 * delay * perCount;
        const rt::Clock::duration over = (last - first) - counts;
        // Exact but for a few readings of the clock.
        CHECK(over >= 0ns && over <= 3 * face.time.readCost, "run %d: the count-downs lasted %.6f ms, not 4001 x %d x 5 us = %.3f ms", run,
            ms(last - first), delay, ms(counts));
        // The waits sleep: a count-down spins at most the last stretch of
        // each, a few readings of the clock.
        CHECK(face.time.sleeps >= 4001, "run %d: %d sleeps in 4001 count-downs", run, face.time.sleeps);
        // Each frame due during the run is served and presented on time.
        const std::vector<test::HeadlessFace::Present> presents(face.presents.begin() + presentsBefore, face.presents.end());
        // The first shape is presented at once, and the window system
        // served with it.
        CHECK(!presents.empty() && !face.servedAt.empty() && presents.front().at == face.servedAt.front());
        if (presents.empty())
            continue;
        const rt::Clock::time_point start = presents.front().at;
        const std::size_t frames = static_cast<std::size_t>((last - start) / frame);
        CHECK(face.servedAt.size() >= frames + 1, "run %d: served %zu times in %zu frames", run, face.servedAt.size(),
            frames);
        for (std::size_t k = 1; k <= frames && k < face.servedAt.size(); ++k) {
            const rt::Clock::duration after = face.servedAt[k] - (start + static_cast<int>(k) * frame);
            CHECK(after >= 0ns && after <= 20us, "run %d: frame %zu served %.3f ms after its time", run, k, ms(after));
            if (!(after >= 0ns && after <= 20us))
                break;
        }
    }
}

void whereTheFaceSeesTheDisplaysFramesTheClocksFallOnThem()
{
    // Displays of 60, 90, 120 and 144 frames a second whose frames the face
    // sees come, 3 ms out of step with the handler's start; the face learns
    // of each as it is served. A handler draws quick shapes, then waits
    // through three refreshes, then draws again: one frame of the clock for
    // each of the display's, at the first shape after it while drawing runs
    // on, a quarter of a refresh before it in the wait.
    for (const int rate : { 60, 90, 120, 144 }) {
        Fixture f;
        const rt::Clock::duration interval = std::chrono::nanoseconds(1'000'000'000 / rate);
        const rt::Clock::time_point origin = f.face.time.at - 3ms;
        const auto latestFrame = [&] { return origin + ((f.face.time.at - origin) / interval) * interval; };
        f.face.timing = { interval, false, latestFrame() };
        f.face.onServe = [&] { f.face.timing.lastFrame = latestFrame(); };
        f.face.time.readCost = 1us;
        CostlyShapes shapes(f, 50us);
        f.form.setSurface(&shapes);
        f.form.ScaleMode(rt::ScalePixels);
        rt::Clock::time_point end;
        f.form.on(rt::Event::Click, "cmdA", [&] {
            for (int part = 0; part < 2; ++part) {
                const rt::Clock::time_point start = f.face.time.at;
                for (int i = 0; f.face.time.at - start < 100ms; ++i)
                    f.form.Line(10, 10, 20, 20 + i % 50);
                if (part == 0)
                    f.dispatcher.frameClock().sleepUntil(f.face.time.at + 3 * interval);
            }
            end = f.face.time.at;
        });
        f.form.load();
        f.form.click("cmdA");
        const std::string what = std::to_string(rate) + " frames a second";
        CHECK(!contains(f.face.log, std::string("error")) && end > origin, "%s: the handler did not end", what.c_str());
        // The window system is served at the first shape (presented at
        // once), then at every frame, drawn or not: once for each display
        // frame, within a shape and a reading of the clock after it, or a
        // quarter of a refresh before it in the wait (or as it starts, with a
        // frame due).
        const auto& served = f.face.servedAt;
        CHECK(served.size() >= 3 && !f.face.presents.empty() && f.face.presents.front().at == served.front(),
            "%s: served %zu times", what.c_str(), served.size());
        if (served.size() < 3)
            continue;
        std::size_t frames = 0, inWait = 0;
        for (rt::Clock::time_point t = origin + interval; t <= end; t += interval)
            frames += t > served.front() + interval / 4;
        for (std::size_t k = 1; k < served.size(); ++k) {
            const rt::Clock::duration after = (served[k] - origin + interval / 4) % interval - interval / 4;
            const bool onFrame = after >= 0ns && after < 60us, waiting = after >= -interval / 4 && after < 0ns;
            inWait += waiting;
            CHECK(onFrame || waiting, "%s: frame %zu came %.3f ms after the display's", what.c_str(), k, ms(after));
        }
        CHECK(served.size() - 1 == frames, "%s: served %zu times at %zu display frames", what.c_str(), served.size() - 1,
            frames);
        // Three, and one more where the wait began within a quarter refresh
        // of a display frame.
        CHECK(inWait == 3 || inWait == 4, "%s: %zu frames in a wait of three refreshes", what.c_str(), inWait);
    }
}

} // namespace

// The kept picture: the band the window's picture covers, widened to its
// captions above it, and cut to the client area that shows it.
// A display that holds frames: it shows one at each of its refreshes, but
// for those of a stall, and takes the next once it has shown the one
// before. The face learns of a refresh as it is served.
class HoldingDisplay {
public:
    HoldingDisplay(Fixture& f, rt::Clock::duration refresh) : refresh(refresh), origin(f.face.time.at - 3ms), f_(f)
    {
        f.face.timing = { refresh, true, std::nullopt };
        f.face.onServe = [this] { served(); };
    }
    // The shown refreshes in (from, to].
    int shownIn(rt::Clock::time_point from, rt::Clock::time_point to) const
    {
        int n = 0;
        for (rt::Clock::time_point r = nextShown(from); r <= to; r = nextShown(r))
            ++n;
        return n;
    }
    // The latest shown refresh at or before t.
    rt::Clock::time_point lastShown(rt::Clock::time_point t) const
    {
        rt::Clock::time_point last = origin;
        for (rt::Clock::time_point r = nextShown(origin); r <= t; r = nextShown(r))
            last = r;
        return last;
    }

    const rt::Clock::duration refresh;
    rt::Clock::time_point origin, stallFrom, stallTo;

private:
    rt::Clock::time_point nextShown(rt::Clock::time_point t) const
    {
        rt::Clock::time_point r = origin + ((t - origin) / refresh + 1) * refresh;
        while (r >= stallFrom && r < stallTo)
            r += refresh;
        return r;
    }
    void served()
    {
        if (f_.face.presents.size() > taken_) {
            taken_ = f_.face.presents.size();
            takenAt_ = f_.face.presents.back().at;
            f_.face.open = false;
        }
        if (!f_.face.open && nextShown(takenAt_) <= f_.face.time.at)
            f_.face.open = true;
    }

    Fixture& f_;
    std::size_t taken_ = 0;
    rt::Clock::time_point takenAt_;
};

void whereTheDisplayHoldsFramesTheClockPresentsOnlyWhenItCanTakeOne()
{
    // 200 ms of shapes of 50 us on a display of 60 refreshes a second that
    // shows none from 60 to 130 ms into the run; a text set during that
    // stall. One present for each refresh shown, within two beats of the
    // clock (it asks every millisecond) and a few shapes after it, none
    // while the display cannot take one, and nothing left to the window
    // system's paint while the handler runs.
    Fixture f;
    HoldingDisplay display(f, std::chrono::nanoseconds(16'666'667));
    f.face.time.readCost = 1us;
    CostlyShapes shapes(f, 50us);
    f.form.setSurface(&shapes);
    f.form.ScaleMode(rt::ScalePixels);
    rt::Clock::time_point firstDrawn, end;
    bool textHandedInTheStall = true;
    f.form.on(rt::Event::Click, "cmdA", [&] {
        const rt::Clock::time_point start = f.face.time.at;
        display.stallFrom = start + 60ms;
        display.stallTo = start + 130ms;
        bool textSet = false;
        for (int i = 0; f.face.time.at - start < 200ms; ++i) {
            f.form.Line(static_cast<float>(i % 300), 0, static_cast<float>(i % 300), 10);
            if (i == 0)
                firstDrawn = f.face.time.at;
            if (!textSet && f.face.time.at - start >= 80ms) {
                f.form.textBox("txt").setText("stalled");
                textSet = true;
            }
            if (textSet && f.face.time.at < display.stallTo - 2ms)
                textHandedInTheStall = contains(f.face.log, std::string("txt Text"));
        }
        end = f.face.time.at;
    });
    f.form.load();
    f.face.log.clear();
    f.form.click("cmdA");
    const auto& presents = f.face.presents;
    CHECK(presents.size() >= 2 && presents.front().at == firstDrawn, "the first shape was not presented at once");
    if (presents.size() < 2)
        return;
    constexpr rt::Clock::duration late = 2ms + 100us;
    std::size_t during = presents.size();
    if (presents.back().at == end)
        --during;
    for (std::size_t k = 1; k < during; ++k) {
        const int shown = display.shownIn(presents[k - 1].at, presents[k].at);
        const rt::Clock::duration after = presents[k].at - display.lastShown(presents[k].at);
        CHECK(shown == 1 && after < late, "present %zu came %.3f ms after a refresh shown, %d since the one before", k,
            ms(after), shown);
    }
    CHECK(display.shownIn(presents[during - 1].at, end - late) == 0, "refreshes with drawing to show went unused");
    CHECK(during >= 8, "%zu presents during 200 ms", during);
    CHECK(!textHandedInTheStall, "a text set during the stall reached the view before the display could show it");
    CHECK(contains(f.face.log, std::string("txt Text")), "the text set never reached the view");
    // Left to the window system's paint only at the end, when no frame
    // could be taken.
    for (const rt::Clock::time_point at : f.face.invalidatedAt)
        CHECK(at == end && presents.back().at != end, "drawing left to the window system %.3f ms before the end",
            ms(end - at));
}

void whereTheDisplayCannotTakeAFrameAsAHandlerEndsItsDrawingIsLeftToItsNextPaint()
{
    // The first shape is presented at once; what follows before the
    // display has shown it, a shape and a text, is left to the window
    // system's paint at its next frame, when the handler ends and before
    // its error is reported.
    for (const bool fails : { false, true }) {
        Fixture f;
        HoldingDisplay display(f, std::chrono::nanoseconds(16'666'667));
        CostlyShapes shapes(f, 50us);
        f.form.setSurface(&shapes);
        f.form.ScaleMode(rt::ScalePixels);
        f.form.on(rt::Event::Click, "cmdA", [&] {
            f.form.Line(0, 0, 10, 0);
            f.face.time.advance(5ms);
            f.form.Line(100, 50, 110, 50);
            f.form.textBox("txt").setText("late");
            if (fails)
                throw rt::RuntimeError("Draw", "failed");
        });
        f.form.load();
        f.face.log.clear();
        f.form.click("cmdA");
        const char* what = fails ? "failing" : "ending";
        CHECK(f.face.presents.size() == 1, "%s: %zu presents", what, f.face.presents.size());
        CHECK(f.face.invalidated.size() == 1 && f.face.invalidated.front().left == 100 && f.face.invalidated.front().top <= 50,
            "%s: the last shape was not left to the window system's paint", what);
        const auto text = std::find(f.face.log.begin(), f.face.log.end(), std::string("txt Text"));
        const auto error = std::find_if(f.face.log.begin(), f.face.log.end(), [](const std::string& l) { return l.rfind("error", 0) == 0; });
        CHECK(text != f.face.log.end() && (!fails || (error != f.face.log.end() && text < error)),
            "%s: the text did not reach the view before the handler's end or its report", what);
    }
}

void aKeptPictureHoldsThePictureAndEveryCaptionBoxWithinTheClientArea()
{
    const rt::PixelRect window = rt::keptPictureArea(ondaro::frmOndaroLayout());
    // From the top of nFi, the highest caption, to the client area's
    // bottom (the band reaches row 580, past it), over its whole width.
    CHECK((window == rt::PixelRect { 0, 70, 781, 503 }), "%d %d %d %d", window.left, window.top, window.width,
        window.height);
    CHECK(rt::keptPictureArea(layout).empty(), "a layout that tells of no picture keeps none");

    // A hidden caption below the picture and one in a frame: the first
    // is kept, the second (placed in its frame) is not.
    static constexpr rt::ControlLayout boxes[] = {
        { 1, "fra", Frame, nullptr, "F", false, 0, { 0, 0, 1500, 1500 }, nullptr, std::nullopt },
        { 2, "nIn", TextBox, "fra", "x", false, 1, { 0, 0, 150, 150 }, nullptr, std::nullopt, true },
        { 3, "nBelow", TextBox, nullptr, "y", false, 2, { 1500, 2400, 300, 900 }, nullptr, std::nullopt, true },
        { 4, "txt", TextBox, nullptr, "z", true, 3, { 0, 0, 300, 300 }, nullptr, std::nullopt },
    };
    static constexpr rt::PictureNarration told { 10, 20, 100, 50, nullptr, "p", "", "", "", "", "" };
    static constexpr rt::FormLayout captioned { "frmKept", "Kept", 3000, 3000, 0xC0C0C0, boxes, {}, &told };
    const rt::PixelRect kept = rt::keptPictureArea(captioned);
    CHECK((kept == rt::PixelRect { 10, 20, 110, 180 }), "%d %d %d %d", kept.left, kept.top, kept.width, kept.height);
}

// A run starts by clearing its band row by row: at any ratio of device
// pixels, whole or not, nothing drawn there before is left. Thick red lines
// fill the band first, as a run before would have.
void aRunClearsEveryDevicePixelOfItsBandAtAnyRatio()
{
    for (const double ratio : { 1.0, 1.00390625, 1.25, 1.28125, 1.39453125, 1.5, 1.7109375, 2.0, 2.1796875, 3.0 }) {
        test::HeadlessFace face;
        face.ratio = ratio;
        rt::Dispatcher dispatcher { face };
        rt::Form form { ondaro::frmOndaroLayout(), dispatcher };
        ondaro::bindWindowHandlers(form);
        ondaro::bindStartHandler(form, [](std::int16_t) {});
        form.load();
        rt::Canvas& canvas = form.canvas();
        canvas.ScaleMode(rt::ScalePixels);
        canvas.DrawWidth(8);
        for (int y = 115; y < 575; y += 4)
            canvas.Line(5, static_cast<float>(y), 795, static_cast<float>(y), rt::RGB(255, 0, 0));
        form.click("ComSinusovka");
        const rt::Image& image = canvas.picture().image();
        long red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += (image.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
        CHECK(red == 0, "at ratio %g, %ld red pixels of %dx%d are left", ratio, red, image.width(), image.height());
    }
}

int main()
{
    const std::pair<const char*, void (*)()> tests[] = {
        { "controls are built from the layout with their places in pixels and their tab order",
            controlsAreBuiltFromTheLayoutWithTheirPlacesInPixelsAndTheirTabOrder },
        { "every property a handler sets reaches the view, and options clear their siblings",
            everyPropertyAHandlerSetsReachesTheViewAndOptionsClearTheirSiblings },
        { "events raised during a handler wait and run after it, in order",
            eventsRaisedDuringAHandlerWaitAndRunAfterItInOrder },
        { "input held during a handler is delivered after it, and what it raises comes first",
            inputHeldDuringAHandlerIsDeliveredAfterItAndWhatItRaisesComesFirst },
        { "any error of a handler is reported through the face, and the next event runs",
            anyErrorOfAHandlerIsReportedThroughTheFaceAndTheNextEventRuns },
        { "unloading the last form ends the program once no handler runs",
            unloadingTheLastFormEndsTheProgramOnceNoHandlerRuns },
        { "a handler's first shape is presented at once, then once a frame",
            aHandlersFirstShapeIsPresentedAtOnceThenOncePerFrame },
        { "frames keep their beat when quick shapes give way to slow ones",
            framesKeepTheirBeatWhenQuickShapesGiveWayToSlowOnes },
        { "where the face sees the display's frames, the clock's fall on them",
            whereTheFaceSeesTheDisplaysFramesTheClocksFallOnThem },
        { "where the display holds frames, the clock presents only when it can take one",
            whereTheDisplayHoldsFramesTheClockPresentsOnlyWhenItCanTakeOne },
        { "where the display cannot take a frame as a handler ends, its drawing is left to its next paint",
            whereTheDisplayCannotTakeAFrameAsAHandlerEndsItsDrawingIsLeftToItsNextPaint },
        { "a control changed during a handler reaches the view with the next frame",
            aControlChangedDuringAHandlerReachesTheViewWithTheNextFrame },
        { "a frame whose time came during a pause comes before the next shape",
            aFrameWhoseTimeCameDuringAPauseComesBeforeTheNextShape },
        { "a paced run sleeps between frames, serves at each, and lasts its counts times the time per count",
            aPacedRunSleepsBetweenFramesServesAtEachAndLastsItsCountsTimesTheTimePerCount },
        { "a kept picture holds the picture and every caption box, within the client area",
            aKeptPictureHoldsThePictureAndEveryCaptionBoxWithinTheClientArea },
        { "a run clears every device pixel of its band, at any ratio", aRunClearsEveryDevicePixelOfItsBandAtAnyRatio },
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

// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/forms/controls.h"
#include "core/forms/face.h"
#include "core/forms/form.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace test {

// Virtual time: it stands still but for what a test spends (advance), a
// set cost for each reading, and sleeps, which end exactly on their
// deadline. A loop that waits on it for time that never comes would hang:
// it is stopped with an error instead.
class VirtualClock : public rt::Clock {
public:
    time_point now() override
    {
        if (readCost == duration::zero() && ++readsStill > MostReadsStill)
            throw std::logic_error("the virtual clock was read over and over with no time passing");
        ++reads;
        at += readCost;
        return at;
    }
    void sleepUntil(time_point deadline) override
    {
        ++sleeps;
        if (deadline > at)
            advance(deadline - at);
    }
    void advance(duration d)
    {
        at += d;
        if (d > duration::zero())
            readsStill = 0;
    }

    static constexpr long MostReadsStill = 10'000'000;
    time_point at { std::chrono::seconds(1) };
    duration readCost {};
    int sleeps = 0;
    long reads = 0;

private:
    long readsStill = 0;
};

// A face with no window system and virtual time: it keeps what the core
// asked of it, in order, for a test to read back.
class HeadlessFace : public rt::Face {
public:
    struct Present {
        rt::PixelRect pixels;
        bool busy; // whether a handler ran
        rt::Clock::time_point at; // on the face's clock
    };

    class View : public rt::FormView {
    public:
        View(HeadlessFace& face, rt::Form& form) : face_(face), form_(form) { }
        void changed(const rt::Control& control, rt::Property property) override
        {
            static const char* names[] = { "Text", "Visible", "Position", "Value" };
            face_.log.push_back(control.name() + " " + names[static_cast<int>(property)]);
        }
        void shown(bool shown, const rt::Picture&) override { face_.log.push_back(shown ? "shown" : "hidden"); }
        void present(const rt::Picture&, const rt::PixelRect& pixels) override
        {
            face_.presents.push_back({ pixels, form_.dispatcher().busy(), face_.time.at });
        }
        void invalidate(const rt::Picture&, const rt::PixelRect& pixels) override
        {
            face_.invalidated.push_back(pixels);
            face_.invalidatedAt.push_back(face_.time.at);
        }
        double devicePixelRatio() const override { return face_.ratio; }
        std::uint32_t defaultForeColor() const override { return 0; }

    private:
        HeadlessFace& face_;
        rt::Form& form_;
    };

    std::unique_ptr<rt::FormView> createView(rt::Form& form) override { return std::make_unique<View>(*this, form); }
    rt::FrameTiming frameTiming() const override { return timing; }
    bool frameOpen() const override { return open; }
    void serve() override
    {
        ++serves;
        servedAt.push_back(time.at);
        if (onServe)
            onServe();
    }
    rt::Clock& clock() override { return time; }
    void report(const rt::RuntimeError& error) override { log.push_back("error " + error.operation() + ": " + error.what()); }
    void busyChanged(bool busy) override { log.push_back(busy ? "busy" : "idle"); }
    void allUnloaded() override { log.push_back("all unloaded"); }

    rt::FrameTiming timing { std::chrono::milliseconds(10), false, std::nullopt };
    double ratio = 1;
    std::vector<std::string> log;
    std::vector<Present> presents;
    std::vector<rt::PixelRect> invalidated;
    std::vector<rt::Clock::time_point> invalidatedAt;
    // Whether the display can take a frame, where it holds them.
    bool open = true;
    int serves = 0;
    std::vector<rt::Clock::time_point> servedAt;
    VirtualClock time;
    std::function<void()> onServe;
};

} // namespace test

// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/forms/controls.h"
#include "core/forms/face.h"
#include "core/forms/form.h"

#include <chrono>
#include <string>
#include <vector>

namespace test {

// A face with no window system: it keeps what the core asked of it, in
// order, for a test to read back.
class HeadlessFace : public rt::Face {
public:
    struct Present {
        rt::PixelRect pixels;
        bool atOnce;
        bool busy; // whether a handler ran
    };

    class View : public rt::FormView {
    public:
        View(HeadlessFace& face, rt::Form& form) : face_(face), form_(form) { }
        void changed(const rt::Control& control, rt::Property property) override
        {
            static const char* names[] = { "Text", "Visible", "Position", "Value" };
            face_.log.push_back(control.name() + " " + names[static_cast<int>(property)]);
        }
        void shown(bool shown) override { face_.log.push_back(shown ? "shown" : "hidden"); }
        void present(const rt::PixelRect& pixels, bool atOnce) override
        {
            face_.presents.push_back({ pixels, atOnce, form_.dispatcher().busy() });
        }
        void invalidate(const rt::PixelRect& pixels) override { face_.invalidated.push_back(pixels); }
        double devicePixelRatio() const override { return face_.ratio; }
        std::uint32_t defaultForeColor() const override { return 0; }

    private:
        HeadlessFace& face_;
        rt::Form& form_;
    };

    std::unique_ptr<rt::FormView> createView(rt::Form& form) override { return std::make_unique<View>(*this, form); }
    rt::FrameTiming frameTiming() const override { return timing; }
    void serve() override
    {
        ++serves;
        if (onServe)
            onServe();
    }
    void sleepUntil(std::chrono::steady_clock::time_point deadline) override
    {
        ++sleeps;
        rt::Face::sleepUntil(deadline);
    }
    void report(const rt::RuntimeError& error) override { log.push_back("error " + error.operation() + ": " + error.what()); }
    void busyChanged(bool busy) override { log.push_back(busy ? "busy" : "idle"); }
    void allUnloaded() override { log.push_back("all unloaded"); }

    rt::FrameTiming timing { std::chrono::milliseconds(10), false };
    double ratio = 1;
    std::vector<std::string> log;
    std::vector<Present> presents;
    std::vector<rt::PixelRect> invalidated;
    int serves = 0;
    int sleeps = 0;
    std::function<void()> onServe;
};

} // namespace test

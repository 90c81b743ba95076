// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The canvas of a window, driven by any sequence of pen settings, lines,
// circles and colours, some of it inside a handler: every call either draws
// or raises the runtime's error, a rejected setting leaves the pen as it
// was, and nothing else escapes.

#include "input.h"

#include "core/forms/canvas.h"
#include "core/forms/dispatcher.h"
#include "core/forms/form.h"
#include "core/forms/runtime_error.h"
#include "tests/core/headless_face.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz_canvas: %s\n", what);
        std::abort();
    }
}

// A window of 120 x 90 pixels with no controls, shown by a face with no
// window system behind it.
constexpr rt::FormLayout layout { "frmFuzz", "Fuzz", 120 * rt::TwipsPerPixel, 90 * rt::TwipsPerPixel, 0xC0C0C0, {}, {} };

struct World {
    World()
    {
        dispatcher.setReporter([this](const rt::RuntimeError&) { ++errors; });
        form.load();
    }

    test::HeadlessFace face;
    rt::Dispatcher dispatcher { face };
    rt::Form form { layout, dispatcher };
    int errors = 0;
};

World* world = nullptr;

// One call of the sequence; false once the input is used up.
void step(rt::Canvas& canvas, fuzz::Input& in)
{
    const auto op = in.take<std::uint8_t>();
    auto colour = [&]() -> std::optional<rt::Color> {
        const auto value = in.take<std::uint32_t>();
        if (value & 0x80000000u)
            return std::nullopt;
        return value & 0x01FFFFFFu; // now and then beyond 24 bits
    };
    const std::int16_t mode = canvas.scaleMode(), width = canvas.drawWidth(), style = canvas.drawStyle();
    try {
        switch (op % 6) {
        case 0: canvas.ScaleMode(in.take<std::int16_t>()); break;
        case 1: canvas.DrawWidth(in.take<std::int16_t>()); break;
        case 2: canvas.DrawStyle(in.take<std::int16_t>()); break;
        case 3: {
            const float x1 = in.take<float>(), y1 = in.take<float>(), x2 = in.take<float>(), y2 = in.take<float>();
            canvas.Line(x1, y1, x2, y2, colour());
            break;
        }
        case 4: {
            const float x = in.take<float>(), y = in.take<float>(), r = in.take<float>();
            canvas.Circle(x, y, r, colour());
            break;
        }
        case 5: canvas.takeDirty(); break;
        }
    } catch (const rt::RuntimeError&) {
        require(canvas.scaleMode() == mode && canvas.drawWidth() == width && canvas.drawStyle() == style,
            "a rejected call changed the pen");
    }
    require(canvas.scaleMode() == rt::ScaleTwips || canvas.scaleMode() == rt::ScalePixels, "an unknown scale mode");
    require(canvas.drawWidth() >= 1, "a pen width below 1");
    require(canvas.drawStyle() >= rt::StyleSolid && canvas.drawStyle() <= rt::StyleInsideSolid, "an unknown style");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    (void)argc;
    (void)argv;
    world = new World;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    // A canvas of its own for each input, as the window had when it opened.
    rt::Canvas canvas(world->form.width(), world->form.height(), 0xC0C0C0, 1, world->dispatcher.frameClock());
    world->face.presents.clear();
    world->face.invalidated.clear();
    // The first byte says how many calls come outside a handler; the rest
    // run inside one, where drawing is presented as it goes.
    const int outside = in.take<std::uint8_t>() % 16;
    for (int i = 0; i < outside && !in.empty(); ++i)
        step(canvas, in);
    world->dispatcher.raise([&] {
        require(world->dispatcher.busy(), "a handler runs while the dispatcher is idle");
        for (int i = 0; i < 64 && !in.empty(); ++i)
            step(canvas, in);
    });
    require(!world->dispatcher.busy(), "the dispatcher stayed busy after the handler");
    return 0;
}
